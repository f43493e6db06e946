#!/usr/bin/env python3
"""Draws app_icon.png, the 64 x 64 RGBA application icon: a stack of storage drives (run once by hand)."""
import struct
import zlib

SIZE = 64
SAMPLES = 6  # per axis, for smooth edges
BACKGROUND = (31, 78, 140)
DRIVE = (232, 238, 246)
LIGHT = (64, 200, 96)


def in_rounded_rect(x, y, left, top, right, bottom, radius):
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def colour_at(x, y):
    """Colour of the topmost shape at (x, y), or None outside the icon."""
    if not in_rounded_rect(x, y, 2, 2, 62, 62, 12):
        return None
    for top in (13, 27, 41):
        if (x - 46) ** 2 + (y - (top + 5)) ** 2 <= 2.2 ** 2:
            return LIGHT
        if in_rounded_rect(x, y, 12, top, 52, top + 10, 3):
            return DRIVE
    return BACKGROUND


def pixel(px, py):
    totals = [0, 0, 0]
    covered = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            colour = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
            if colour is not None:
                covered += 1
                for i in range(3):
                    totals[i] += colour[i]
    if covered == 0:
        return (0, 0, 0, 0)
    alpha = round(255 * covered / SAMPLES ** 2)
    return tuple(round(t / covered) for t in totals) + (alpha,)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = b"".join(b"\x00" + bytes(v for x in range(SIZE) for v in pixel(x, y)) for y in range(SIZE))
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9))
    png += chunk(b"IEND", b"")
    with open("app_icon.png", "wb") as out:
        out.write(png)


if __name__ == "__main__":
    main()
