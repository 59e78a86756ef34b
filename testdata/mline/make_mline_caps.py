# Writes mline_caps.dxf (run with Debian's python3-ezdxf from the project's
# folder): inside a red frame 120 x 60, a multi-line of style CAPS (blue
# elements 3 units either side of the reference line, green ones 1 unit
# either side; filled yellow, miters shown, a square start cap, a round end
# cap and inner arcs at the end) from (10, 15) to (50, 15) to (50, 45), and
# one of style HALVES (a cyan element 2 units above, a magenta one 2 units
# below; round caps at both ends, no fill) from (75, 30) to (105, 30).
import sys
import ezdxf

doc = ezdxf.new("R2000")
msp = doc.modelspace()
for a, b in [((0, 0), (120, 0)), ((120, 0), (120, 60)), ((120, 60), (0, 60)), ((0, 60), (0, 0))]:
    msp.add_line(a, b, dxfattribs={"color": 1})
caps = doc.mline_styles.new("CAPS")
caps.dxf.flags = 1 + 2 + 16 + 512 + 1024
caps.dxf.fill_color = 2
for offset, color in [(3, 5), (1, 3), (-1, 3), (-3, 5)]:
    caps.elements.append(offset, color)
halves = doc.mline_styles.new("HALVES")
halves.dxf.flags = 64 + 1024
halves.elements.append(2, 4)
halves.elements.append(-2, 6)
msp.add_mline([(10, 15), (50, 15), (50, 45)], dxfattribs={"style_name": "CAPS", "justification": 1, "scale_factor": 1})
msp.add_mline([(75, 30), (105, 30)], dxfattribs={"style_name": "HALVES", "justification": 1, "scale_factor": 1})
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "testdata/mline/mline_caps.dxf")
