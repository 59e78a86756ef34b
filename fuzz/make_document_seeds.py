#!/usr/bin/env python3
"""Makes the seeds of the document fuzz targets (zip_unpack, world_file,
layer_states, shapefile) under fuzz/seeds/TARGET.

   fuzz/make_document_seeds.py

Small files of each kind, written from their formats: zip archives with
folders, clashing and escaping names and a member that unpacks past the
target's budget; world files whole, cut short and with a line longer than
a world file's line; layer-state and layout files; shapefiles of points,
lines and polygons (2D and 3D) with their index and attribute table, packed
as the shapefile target reads them (the .shp and .shx lengths, then the
.shp, .shx and .dbf parts).
"""
import io, os, struct, zipfile

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "seeds")

def put(target, name, data):
    folder = os.path.join(root, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())

# Zip archives.
def archive(members, method=zipfile.ZIP_DEFLATED):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", method) as z:
        for name, text in members:
            z.writestr(name, text)
    return out.getvalue()

put("zip_unpack", "drawings.zip", archive([("site/", ""), ("site/plan.dxf", "  0\nEOF\n"),
                                           ("site/PLAN.DXF", "  0\nEOF\n"), ("readme.txt", "notes")]))
put("zip_unpack", "names.zip", archive([("../up.dwg", "AC1015"), ("/abs/x.tif", "II*\0"), ("C:\\old\\y.tfw", "1\n"),
                                        ("..", "x"), ("a/.", "y"), ("d:z.pdf", "%PDF-1.4")]))
put("zip_unpack", "stored.zip", archive([("a.dwg", "AC1018" * 20), ("b.dwg", "AC1021")], zipfile.ZIP_STORED))
put("zip_unpack", "past_budget.zip", archive([("zeros.dxf", "\0" * (2 << 20))]))

# World files.
put("world_file", "north_up.tfw", "0.5\n0\n0\n-0.5\n1000\n2000\n")
put("world_file", "turned.tfw", "  1.0\r\n30\r\n0\r\n-1.0\r\n5e3\r\n-7.25\r\n")
put("world_file", "short.tfw", "1\n0\n0\n-1\n5\n")
put("world_file", "long_line.tfw", "1" + "0" * 5000 + "\n0\n0\n-1\n5\n10\n")

# Layer-state files: counts and names (length + 1, bytes, NUL), little-endian.
def name(text):
    b = text.encode() + b"\0"
    return struct.pack("<H", len(b)) + b

def states_file(states):
    out = struct.pack("<H", len(states))
    out += b"".join(struct.pack("<H", len(layers)) for _, layers in states)
    out += b"".join(name(n) for n, _ in states)
    for _, layers in states:
        out += b"".join(name(layer) + struct.pack("<H", on) for layer, on in layers)
    return out

put("layer_states", "laystates.vt", states_file([("Plan", [("0", 1), ("WALLS", 0)]), ("Empty", []),
                                                 ("Doors", [("DOORS", 1), ("A-ANNO", 0), ("0", 1)])]))
put("layer_states", "none.vt", states_file([]))
put("layer_states", "Model.vtd", struct.pack("<H", 3) + name("WALLS") + name("HATCH") + name("DIMS"))

# Shapefiles.
def shp_header(type, file_bytes, box):
    return (struct.pack(">7i", 9994, 0, 0, 0, 0, 0, file_bytes // 2) + struct.pack("<2i", 1000, type) +
            struct.pack("<8d", box[0], box[1], box[2], box[3], 0, 0, 0, 0))

def shapefile(type, shapes, names):
    z = type in (11, 13, 15, 18, 31)
    records = []
    for parts in shapes:
        points = [p for part in parts for p in part]
        xs = [p[0] for p in points]; ys = [p[1] for p in points]
        if type in (1, 11):
            content = struct.pack("<i2d", type, points[0][0], points[0][1])
            if z: content += struct.pack("<2d", points[0][2], 0)
        else:
            content = struct.pack("<i4d", type, min(xs), min(ys), max(xs), max(ys))
            if type not in (8, 18):
                content += struct.pack("<2i", len(parts), len(points))
                start = 0
                for part in parts:
                    content += struct.pack("<i", start); start += len(part)
            else:
                content += struct.pack("<i", len(points))
            content += b"".join(struct.pack("<2d", p[0], p[1]) for p in points)
            if z:
                content += struct.pack("<2d", min(p[2] for p in points), max(p[2] for p in points))
                content += b"".join(struct.pack("<d", p[2]) for p in points)
        records.append(content)
    all_points = [p for parts in shapes for part in parts for p in part]
    box = (min(p[0] for p in all_points), min(p[1] for p in all_points),
           max(p[0] for p in all_points), max(p[1] for p in all_points))
    body, index, offset = b"", b"", 100
    for i, content in enumerate(records):
        index += struct.pack(">2i", offset // 2, len(content) // 2)
        body += struct.pack(">2i", i + 1, len(content) // 2) + content
        offset += 8 + len(content)
    shp = shp_header(type, 100 + len(body), box) + body
    shx = shp_header(type, 100 + len(index), box) + index
    field = b"NAME".ljust(11, b"\0") + b"C" + b"\0" * 4 + bytes([40, 0]) + b"\0" * 14
    dbf = struct.pack("<4BI2H20x", 3, 126, 1, 1, len(names), 32 + 32 + 1, 1 + 40) + field + b"\r"
    dbf += b"".join(b" " + n.encode().ljust(40) for n in names) + b"\x1a"
    return struct.pack("<2I", len(shp), len(shx)) + shp + shx + dbf

put("shapefile", "points.bin", shapefile(1, [[[(1, 2, 0)]], [[(3, 4, 0)]]], ["well", "post"]))
put("shapefile", "points_3d.bin", shapefile(11, [[[(1, 2, 5)]]], ["spot"]))
put("shapefile", "lines.bin", shapefile(3, [[[(0, 0, 0), (10, 0, 0), (10, 5, 0)], [(20, 20, 0), (30, 30, 0)]]], ["road"]))
put("shapefile", "polygon_3d.bin", shapefile(15, [[[(0, 0, 1), (0, 9, 2), (9, 9, 3), (0, 0, 1)]]], ["plot"]))
put("shapefile", "multipoint.bin", shapefile(8, [[[(1, 1, 0), (2, 2, 0), (3, 1, 0)]]], ["trees"]))
