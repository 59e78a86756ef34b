# Writes mlines.dxf (run with Debian's python3-ezdxf from the project's
# folder): inside a red frame 120 x 60, a multi-line of style TRIPLE (blue
# elements 2 units either side of a green middle one) from (10, 30) to
# (60, 30) to (60, 50), and one of the standard style (two elements 0.5
# either side of the reference line) scaled by 8 from (80, 10) to (110, 10),
# drawn in colour 5.
import sys
import ezdxf

doc = ezdxf.new("R2000")
msp = doc.modelspace()
for a, b in [((0, 0), (120, 0)), ((120, 0), (120, 60)), ((120, 60), (0, 60)), ((0, 60), (0, 0))]:
    msp.add_line(a, b, dxfattribs={"color": 1})
style = doc.mline_styles.new("TRIPLE")
style.elements.append(2, 5)
style.elements.append(0, 3)
style.elements.append(-2, 5)
msp.add_mline([(10, 30), (60, 30), (60, 50)], dxfattribs={"style_name": "TRIPLE", "justification": 1, "scale_factor": 1})
msp.add_mline([(80, 10), (110, 10)], dxfattribs={"style_name": "STANDARD", "justification": 1, "scale_factor": 8, "color": 5})
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "testdata/mline/mlines.dxf")
