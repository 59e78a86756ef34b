# Writes mline_breaks.dxf (run with Debian's python3-ezdxf from the project's
# folder): inside a red frame 120 x 60, a multi-line of style GAPS (a blue
# element 2 units left of the reference line, a green one 2 units right)
# from (10, 30) to (50, 30) to (50, 50), and one of style FILLED (blue
# elements 3 units either side, filled yellow) from (65, 15) to (110, 15),
# with breaks set in their parameters:
# - blue, first segment: drawn from 0 to 10 along it, again from 15 (a gap
#   from (20, 32) to (25, 32));
# - blue, second segment: starts 3 along it (from (48, 35));
# - green, second segment: a gap from 5 to 8 along it ((52, 33) to (52, 36));
# - the fill of FILLED stops 10 along and starts again at 20 (no fill from
#   x = 75 to 85).
import sys
import ezdxf

doc = ezdxf.new("R2000")
msp = doc.modelspace()
for a, b in [((0, 0), (120, 0)), ((120, 0), (120, 60)), ((120, 60), (0, 60)), ((0, 60), (0, 0))]:
    msp.add_line(a, b, dxfattribs={"color": 1})
gaps = doc.mline_styles.new("GAPS")
gaps.elements.append(2, 5)
gaps.elements.append(-2, 3)
filled = doc.mline_styles.new("FILLED")
filled.dxf.flags = 1
filled.dxf.fill_color = 2
filled.elements.append(3, 5)
filled.elements.append(-3, 5)
a = msp.add_mline([(10, 30), (50, 30), (50, 50)], dxfattribs={"style_name": "GAPS", "justification": 1, "scale_factor": 1})
v = a.vertices
v[0].line_params = [(v[0].line_params[0][0], 0.0, 10.0, 15.0), v[0].line_params[1]]
v[1].line_params = [(v[1].line_params[0][0], 3.0), (v[1].line_params[1][0], 0.0, 5.0, 8.0)]
b = msp.add_mline([(65, 15), (110, 15)], dxfattribs={"style_name": "FILLED", "justification": 1, "scale_factor": 1})
b.vertices[0].fill_params = [(10.0, 20.0), (10.0, 20.0)]
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "testdata/mline/mline_breaks.dxf")
