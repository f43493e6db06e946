#!/usr/bin/env python3
"""Draws info.png, the 24 x 24 RGBA picture of the bit-rate notes button (run once by hand)."""
import struct
import zlib

SIZE = 24
SAMPLES = 8  # per axis, for smooth edges
DISC = (33, 102, 186)
GLYPH = (255, 255, 255)


def covers_disc(x, y):
    return (x - 12) ** 2 + (y - 12) ** 2 <= 11.2 ** 2


def covers_glyph(x, y):
    dot = (x - 12) ** 2 + (y - 6.8) ** 2 <= 1.9 ** 2
    stem = 10.4 <= x <= 13.6 and 9.6 <= y <= 18.6
    serif = 8.8 <= x <= 15.2 and 17.0 <= y <= 18.6
    return dot or stem or serif


def pixel(px, py):
    disc = glyph = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES
            y = py + (sy + 0.5) / SAMPLES
            if covers_disc(x, y):
                disc += 1
                if covers_glyph(x, y):
                    glyph += 1
    if disc == 0:
        return (0, 0, 0, 0)
    w = glyph / disc
    colour = [round(DISC[i] * (1 - w) + GLYPH[i] * w) for i in range(3)]
    return (*colour, round(255 * disc / SAMPLES ** 2))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


rows = b"".join(b"\0" + bytes(c for x in range(SIZE) for c in pixel(x, y)) for y in range(SIZE))
png = (b"\x89PNG\r\n\x1a\n"
       + chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
       + chunk(b"IDAT", zlib.compress(rows, 9))
       + chunk(b"IEND", b""))
with open("info.png", "wb") as out:
    out.write(png)
