# Writes acadsharp_patterns.dxf: the six patterned hatches of ACadSharp's
# sample drawing (corpus/dxf/acadsharp__sample_AC1015_ascii.dxf, MIT licence)
# in a 3 x 2 grid inside a red frame 120 x 60, each scaled to about 30 units
# with its pattern lines (base points, offsets, dashes) carried along, in
# colour 5. Run with Debian's python3-ezdxf from the project's folder.
import sys
import ezdxf
from ezdxf import bbox
from ezdxf.math import Matrix44, Vec2

src = ezdxf.readfile("testdata/corpus/dxf/acadsharp__sample_AC1015_ascii.dxf")
doc = ezdxf.new("R2000")
msp = doc.modelspace()
names = ["ANSI31", "AR-PARQ1", "HSBDR3E0", "HSHP21E0", "HSHP31E0", "HVEGE100"]
cells = {n: (i % 3, i // 3) for i, n in enumerate(names)}
for e in src.modelspace().query("HATCH"):
    n = e.dxf.pattern_name
    if n not in cells:
        continue
    lines = [(Vec2(l.base_point), Vec2(l.offset), list(l.dash_length_items)) for l in e.pattern.lines]
    c = e.copy()
    b = bbox.extents([e])
    s = 30.0 / max(b.extmax.x - b.extmin.x, 1.5 * (b.extmax.y - b.extmin.y))
    cx, cy = cells[n]
    t = Vec2(5 + 40 * cx, 5 + 30 * (1 - cy))
    c.transform(Matrix44.translate(-b.extmin.x, -b.extmin.y, 0) @ Matrix44.scale(s, s, s) @ Matrix44.translate(t.x, t.y, 0))
    # ezdxf moves the boundary only: the pattern lines are carried here.
    for l, (base, offset, dashes) in zip(c.pattern.lines, lines):
        l.base_point = Vec2((base.x - b.extmin.x) * s + t.x, (base.y - b.extmin.y) * s + t.y)
        l.offset = offset * s
        l.dash_length_items = [d * s for d in dashes]
    c.dxf.pattern_scale = e.dxf.pattern_scale * s
    c.dxf.color = 5
    c.dxf.layer = "0"
    msp.add_entity(c)
for a, b in [((0, 0), (120, 0)), ((120, 0), (120, 60)), ((120, 60), (0, 60)), ((0, 60), (0, 0))]:
    msp.add_line(a, b, dxfattribs={"color": 1})
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "testdata/hatch/acadsharp_patterns.dxf")
