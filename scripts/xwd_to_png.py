#!/usr/bin/env python3
"""Converts an X window dump (xwd, ZPixmap) to a PNG, optionally cropped.

Usage: xwd_to_png.py DUMP.xwd OUT.png [WxH+X+Y]

The dump's header tells how many bits each pixel takes (Xvfb's 24-bit
screens store three bytes a pixel, others four) and how far apart its rows
lie; pixels are read as blue, green, red from the lowest byte, as X servers
on little-endian machines write them.
"""
import re
import struct
import sys
import zlib


def read_dump(path):
    data = open(path, "rb").read()
    header = struct.unpack(">25I", data[:100])
    header_size, depth, width, height = header[0], header[3], header[4], header[5]
    byte_order, bits_per_pixel, bytes_per_line, colours = header[7], header[11], header[12], header[19]
    if header[2] != 2 or bits_per_pixel not in (24, 32) or byte_order != 0:
        sys.exit(f"{path}: only little-endian 24- or 32-bit ZPixmap dumps are read "
                 f"(format {header[2]}, {bits_per_pixel} bits, byte order {byte_order})")
    start = header_size + colours * 12
    step = bits_per_pixel // 8
    if len(data) < start + bytes_per_line * height:
        sys.exit(f"{path}: the dump is cut short")
    return data, start, width, height, step, bytes_per_line


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    data, start, width, height, step, stride = read_dump(sys.argv[1])
    left, top, w, h = 0, 0, width, height
    if len(sys.argv) == 4:
        m = re.fullmatch(r"(\d+)x(\d+)\+(-?\d+)\+(-?\d+)", sys.argv[3])
        if not m:
            sys.exit(f"not a geometry: {sys.argv[3]}")
        w, h, left, top = (int(v) for v in m.groups())
        left, top = max(left, 0), max(top, 0)
        w, h = min(w, width - left), min(h, height - top)
    rows = []
    for y in range(top, top + h):
        row = data[start + y * stride + left * step:start + y * stride + (left + w) * step]
        rgb = bytearray(w * 3)
        rgb[0::3] = row[2::step]
        rgb[1::3] = row[1::step]
        rgb[2::3] = row[0::step]
        rows.append(b"\0" + bytes(rgb))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    png = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
           chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))
    open(sys.argv[2], "wb").write(png)


if __name__ == "__main__":
    main()
