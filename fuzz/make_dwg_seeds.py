#!/usr/bin/env python3
"""Makes the small R2000 seeds of the DWG fuzz targets from corpus drawings.

   fuzz/make_dwg_seeds.py SOURCE.dwg OUT.dwg ENTITY_BYTES

Keeps the file header, the header variables, the classes and every object
that is not a plain entity, plus the plain entities (in handle order) up to
ENTITY_BYTES of them; leaves out the preview image and whatever else lies
between; writes a new object map (chunks with their CRCs) and puts the
section locators and the header's CRC right. R13 to 2000 files only: their
objects lie at file offsets that the object map gives.
"""
import struct, sys

# The DWG CRC: reflected, polynomial 0xA001.
def crc16(seed, data):
    crc = seed
    for b in data:
        crc ^= b
        for _ in range(8):
            crc = (crc >> 1) ^ 0xA001 if crc & 1 else crc >> 1
    return crc & 0xFFFF

def read_mc(b, i, signed):
    v = 0; shift = 0
    while True:
        c = b[i]; i += 1
        if c & 0x80:
            v |= (c & 0x7F) << shift; shift += 7
        else:
            if signed:
                neg = c & 0x40
                v |= (c & 0x3F) << shift
                if neg: v = -v
            else:
                v |= (c & 0x7F) << shift
            return v, i

def write_mc(v, signed):
    out = bytearray()
    if signed:
        neg = v < 0; a = -v if neg else v
        while a >= 0x40:
            out.append(0x80 | (a & 0x7F)); a >>= 7
        out.append(a | (0x40 if neg else 0))
    else:
        a = v
        while a >= 0x80:
            out.append(0x80 | (a & 0x7F)); a >>= 7
        out.append(a)
    return bytes(out)

def read_ms(b, i):
    v = 0; shift = 0
    while True:
        w = b[i] | (b[i+1] << 8); i += 2
        if w & 0x8000:
            v |= (w & 0x7FFF) << shift; shift += 15
        else:
            v |= w << shift
            return v, i

class Bits:
    def __init__(s, b, byte): s.b = b; s.pos = byte * 8
    def bit(s):
        v = (s.b[s.pos >> 3] >> (7 - (s.pos & 7))) & 1; s.pos += 1; return v
    def bits(s, n):
        v = 0
        for _ in range(n): v = (v << 1) | s.bit()
        return v
    def bs(s):
        code = s.bits(2)
        if code == 0:
            lo = s.bits(8); hi = s.bits(8); return lo | (hi << 8)
        if code == 1: return s.bits(8)
        return 0 if code == 2 else 256

def objects_of(b, map_at, map_size):
    out = []; at = map_at; handle = 0; offset = 0
    end = map_at + map_size
    while at + 2 <= end:
        size = (b[at] << 8) | b[at+1]
        if size == 2: break
        i = at + 2
        handle = 0; offset = 0
        while i < at + size:
            step, i = read_mc(b, i, False)
            d, i = read_mc(b, i, True)
            handle += step; offset += d
            out.append((handle, offset))
        at += size + 2
    return out

def object_info(b, off):
    size, data = read_ms(b, off)
    t = Bits(b, data).bs()
    return size, data - off, t

ENTITY_TYPES = set(range(1, 42)) | {0x4D, 0x4E, 0x4F}  # plain entities (and the image-like ones)

def build(src, dst, budget):
    b = open(src, 'rb').read()
    assert b[:6] in (b'AC1015', b'AC1014')
    n = struct.unpack_from('<i', b, 0x15)[0]
    locs = {}
    for k in range(n):
        num, seek, ln = struct.unpack_from('<BII', b, 0x19 + 9 * k)
        locs[num] = (seek, ln)
    rec_end = 0x19 + 9 * n
    head_len = rec_end + 2 + 16
    objs = objects_of(b, *locs[2])
    kept = []; used = 0
    for h, off in objs:
        size, hdr, t = object_info(b, off)
        whole = hdr + size + 2
        if t in ENTITY_TYPES and used + whole > budget:
            continue
        if t in ENTITY_TYPES: used += whole
        kept.append((h, off, whole))
    out = bytearray(b[:head_len])
    # header vars and classes, then the kept objects, then the map
    sec = {}
    for num in (0, 1):
        seek, ln = locs[num]
        sec[num] = (len(out), ln); out += b[seek:seek+ln]
    placed = []
    for h, off, whole in kept:
        placed.append((h, len(out))); out += b[off:off+whole]
    # object map chunks of at most 2032 bytes
    map_at = len(out)
    chunk = bytearray(); last_h = 0; last_o = 0
    def flush(chunk):
        size = len(chunk) + 2
        body = bytes([size >> 8, size & 0xFF]) + bytes(chunk)
        c = crc16(0xC0C1, body)
        return body + bytes([c >> 8, c & 0xFF])
    for h, o in sorted(placed):
        entry = write_mc(h - last_h, False) + write_mc(o - last_o, True)
        if len(chunk) + len(entry) > 2030:
            out += flush(chunk); chunk = bytearray(); last_h = 0; last_o = 0
            entry = write_mc(h - last_h, False) + write_mc(o - last_o, True)
        chunk += entry; last_h = h; last_o = o
    if chunk: out += flush(chunk)
    out += flush(b'')
    sec[2] = (map_at, len(out) - map_at)
    # keep the other locators pointing nowhere useful but inside the file
    for k in range(n):
        num = out[0x19 + 9 * k]
        if num in sec:
            struct.pack_into('<II', out, 0x19 + 9 * k + 1, *sec[num])
        else:
            struct.pack_into('<II', out, 0x19 + 9 * k + 1, 0, 0)
    crc = crc16(0, out[:rec_end])
    crc ^= {3: 0xA598, 4: 0x8101, 5: 0x3CC4, 6: 0x8461}.get(n, 0)
    struct.pack_into('<H', out, rec_end, crc)
    open(dst, 'wb').write(out)
    print(dst, len(out), 'objects', len(kept), 'of', len(objs))

build(sys.argv[1], sys.argv[2], int(sys.argv[3]))
