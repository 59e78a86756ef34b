# Writes draw_order.dxf, a drawing whose picture depends on the order the
# file draws things in (run with Debian's python3-ezdxf from the project's
# folder). Inside a red frame 120 x 60:
# - block DOOR: a wipe-out over (0, 0)-(20, 10), then a blue line from (2, 5)
#   to (18, 5) and a blue circle at (10, 5) of radius 3, which the block
#   draws after its wipe-out;
# - a green wall from (5, 35) to (70, 35), then DOOR at (10, 30) and at
#   (40, 30); the sort table puts the first DOOR beneath the wall, so the
#   wall shows across it and is wiped out across the second;
# - block CELL, a table cell: a cyan solid over (0, 0)-(30, 10), then the
#   blue text "88" 6 high at (5, 2); inserted at (80, 30);
# - block TAG with an attribute, inserted at (100, 50) with its attribute
#   "T"; the sort table puts it first of all (its ATTRIB and SEQEND go with
#   it).
import sys
import ezdxf

doc = ezdxf.new("R2000")
msp = doc.modelspace()
for a, b in [((0, 0), (120, 0)), ((120, 0), (120, 60)), ((120, 60), (0, 60)), ((0, 60), (0, 0))]:
    msp.add_line(a, b, dxfattribs={"color": 1})
door = doc.blocks.new("DOOR")
door.add_wipeout([(0, 0), (20, 10)])
door.add_line((2, 5), (18, 5), dxfattribs={"color": 5})
door.add_circle((10, 5), 3, dxfattribs={"color": 5})
cell = doc.blocks.new("CELL")
cell.add_solid([(0, 0), (30, 0), (0, 10), (30, 10)], dxfattribs={"color": 4})
cell.add_text("88", dxfattribs={"color": 5, "height": 6, "insert": (5, 2)})
wall = msp.add_line((5, 35), (70, 35), dxfattribs={"color": 3})
under = msp.add_blockref("DOOR", (10, 30))
msp.add_blockref("DOOR", (40, 30))
msp.add_blockref("CELL", (80, 30))
tag = doc.blocks.new("TAG")
tag.add_attdef("T", (0, 0), dxfattribs={"height": 2, "color": 5})
tagged = msp.add_blockref("TAG", (100, 50))
tagged.add_auto_attribs({"T": "T"})
# The first door sorts before the wall (whose own handle is its sort handle),
# the tagged reference before everything.
msp.set_redraw_order({under.dxf.handle: "2", tagged.dxf.handle: "1"})
doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "testdata/draw_order/draw_order.dxf")
