#!/usr/bin/env bash
# Makes the small picture files of the graphics tests (graphics/tests/data):
# one per format, each with known pixels at known points. The files are
# committed; this script only needs to run again when they change. Python
# writes every format byte by byte; cjpeg compresses the JPEG.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/../graphics/tests/data"
mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 - "$out" "$tmp" <<'PY'
import struct, sys, zlib
out, tmp = sys.argv[1], sys.argv[2]

def write(name, data):
    with open(f"{out}/{name}", "wb") as f:
        f.write(data)

def dib_rows(pixels, w, h, bpp):
    """Bottom-up rows of (r, g, b) pixels, padded to 4 bytes."""
    rows = b""
    for y in reversed(range(h)):
        row = b"".join(struct.pack("<BBB", b, g, r) for (r, g, b) in pixels[y * w:(y + 1) * w])
        rows += row + b"\0" * ((-len(row)) % 4)
    return rows

def info_header(w, h, bpp, image_size):
    return struct.pack("<IiiHHIIiiII", 40, w, h, 1, bpp, 0, image_size, 3780, 3780, 0, 0)

# BMP: 2 x 2, 24 bits: red, green / blue, white.
R, G, B, W, K, Y = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0), (255, 255, 0)
bits = dib_rows([R, G, B, W], 2, 2, 24)
dib = info_header(2, 2, 24, len(bits)) + bits
write("two_by_two.bmp", b"BM" + struct.pack("<IHHI", 14 + len(dib), 0, 0, 54) + dib)

# PNG: 4 x 4 RGBA; columns: opaque red, transparent, half-transparent blue, opaque green.
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
cols = [(255, 0, 0, 255), (0, 0, 0, 0), (0, 0, 255, 128), (0, 255, 0, 255)]
raw = b"".join(b"\0" + b"".join(struct.pack("BBBB", *c) for c in cols) for _ in range(4))
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 6, 0, 0, 0)) \
    + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
write("alpha.png", png)

# GIF: 4 x 4, four colours, index 2 transparent; rows: R R T T / G G T T / B B B B / T T T T.
indices = [0, 0, 2, 2, 1, 1, 2, 2, 3, 3, 3, 3, 2, 2, 2, 2]
def lzw(data, min_size):
    """Plain GIF LZW: a clear code before every pixel keeps the code width fixed."""
    clear, end, width = 1 << min_size, (1 << min_size) + 1, min_size + 1
    codes = []
    for v in data:
        codes += [clear, v]
    codes.append(end)
    acc = bits_n = 0
    outb = bytearray()
    for c in codes:
        acc |= c << bits_n
        bits_n += width
        while bits_n >= 8:
            outb.append(acc & 0xFF)
            acc >>= 8
            bits_n -= 8
    if bits_n:
        outb.append(acc & 0xFF)
    return bytes(outb)
data = lzw(indices, 2)
gif = b"GIF89a" + struct.pack("<HHBBB", 4, 4, 0x81, 0, 0)
gif += bytes([255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255])   # red, green, (transparent), blue
gif += b"\x21\xF9\x04\x01\x00\x00\x02\x00"                  # graphic control: index 2 transparent
gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, 4, 4, 0) + b"\x02"
gif += bytes([len(data)]) + data + b"\x00\x3B"
write("transparent.gif", gif)

# ICO: two images, 2 x 2 black and 4 x 4 yellow whose right half the AND mask makes transparent.
def icon_image(w, h, colour, mask_rows):
    bits = dib_rows([colour] * (w * h), w, h, 24)
    mask = b"".join(struct.pack("B", m) + b"\0\0\0" for m in reversed(mask_rows))
    return info_header(w, 2 * h, 24, len(bits) + len(mask)) + bits + mask
small = icon_image(2, 2, K, [0, 0])
large = icon_image(4, 4, Y, [0x30, 0x30, 0x30, 0x30])
ico = struct.pack("<HHH", 0, 1, 2)
ico += struct.pack("<BBBBHHII", 2, 2, 0, 0, 1, 24, len(small), 6 + 32)
ico += struct.pack("<BBBBHHII", 4, 4, 0, 0, 1, 24, len(large), 6 + 32 + len(small))
write("two_images.ico", ico + small + large)

# WMF: placeable, 1440 x 720 units at 1440 per inch: a red left half, a blue
# right half, a green line across the middle, a 1 x 1 yellow bitmap stretched
# into the bottom right corner; an escape and an unknown record are skipped.
def rec(function, *words, extra=b""):
    params = b"".join(struct.pack("<h" if isinstance(w, int) and w < 0 else "<H", w) for w in words) + extra
    return struct.pack("<IH", 3 + len(params) // 2, function) + params
def colour(r, g, b):
    return struct.pack("<I", r | (g << 8) | (b << 16))
yellow_dib = info_header(1, 1, 24, 4) + bytes([0, 255, 255, 0])
records = b"".join([
    rec(0x020B, 0, 0),                                   # window origin
    rec(0x020C, 720, 1440),                              # window extent
    rec(0x02FC, 0, extra=colour(255, 0, 0) + b"\0\0"),   # brush 0: red
    rec(0x012D, 0),
    rec(0x02FA, 5, 0, 0, extra=colour(0, 0, 0)),         # pen 1: null
    rec(0x012D, 1),
    rec(0x041B, 720, 720, 0, 0),                         # rectangle (bottom, right, top, left)
    rec(0x02FC, 0, extra=colour(0, 0, 255) + b"\0\0"),   # brush 2: blue
    rec(0x012D, 2),
    rec(0x01F0, 0),                                      # delete the red brush
    rec(0x041B, 720, 1440, 0, 720),
    rec(0x0626, 15, 4, extra=b"junk"),                   # escape: never acted on
    rec(0x0817, 1, 2, 3, 4),                             # arc: skipped
    rec(0x02FA, 0, 0, 0, extra=colour(0, 255, 0)),       # pen 0: green
    rec(0x012D, 0),
    rec(0x0214, 360, 0), rec(0x0213, 360, 1440),         # move to, line to (y, x)
    rec(0x0F43, 0x0020, 0x00CC, 0, 1, 1, 0, 0, 120, 240, 600, 1200, extra=yellow_dib),
    rec(0x0000),
])
words = (18 + len(records)) // 2
header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, 3, 64, 0)
place = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, 0, 0, 1440, 720, 1440, 0)
checksum = 0
for i in range(10):
    checksum ^= struct.unpack_from("<H", place, 2 * i)[0]
write("halves.wmf", place + struct.pack("<H", checksum) + header + records)

# JPEG source: 16 x 16, red left half, blue right half (PPM for cjpeg).
ppm = b"P6 16 16 255\n" + b"".join(bytes(R if x < 8 else B) for y in range(16) for x in range(16))
with open(f"{tmp}/halves.ppm", "wb") as f:
    f.write(ppm)
PY
cjpeg -quality 95 -sample 1x1 -outfile "$out/halves.jpg" "$tmp/halves.ppm"
ls -l "$out"
