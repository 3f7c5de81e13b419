#!/usr/bin/env python3
"""Writes setup.exe's icon: one 32 x 32 image with 256 colours (8 bits per pixel), a blue tile
with a white arrow pointing down into a tray.

    make-icon.py OUTPUT.ico
"""
import struct
import sys

SIZE = 32
TRANSPARENT, WHITE, BLUE, EDGE, LIGHT = 0, 1, 2, 3, 4
COLOURS = {WHITE: (255, 255, 255), BLUE: (30, 90, 168), EDGE: (16, 52, 104), LIGHT: (96, 150, 214)}


def inside_tile(x, y):
    # A square from 1 to 30 with its corners cut.
    if not (1 <= x <= 30 and 1 <= y <= 30):
        return False
    return min(x - 1, 30 - x) + min(y - 1, 30 - y) >= 2


def on_edge(x, y):
    return inside_tile(x, y) and not all(inside_tile(x + dx, y + dy) for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))


def in_arrow(x, y):
    shaft = 13 <= x <= 18 and 5 <= y <= 14
    head = 15 <= y <= 21 and abs(x - 15.5) <= 21.5 - y
    return shaft or head


def in_tray(x, y):
    return (7 <= x <= 24 and 24 <= y <= 25) or (x in (7, 8, 23, 24) and 19 <= y <= 25)


def pixel(x, y):
    if not inside_tile(x, y):
        return TRANSPARENT
    if on_edge(x, y):
        return EDGE
    if in_arrow(x, y) or in_tray(x, y):
        return WHITE
    return LIGHT if y < 8 else BLUE


def icon_bytes():
    palette = b"".join(struct.pack("<BBBB", *reversed(COLOURS.get(i, (0, 0, 0))), 0) for i in range(256))
    rows = range(SIZE - 1, -1, -1)  # bottom-up
    xor = bytes(pixel(x, y) for y in rows for x in range(SIZE))
    mask = b""
    for y in rows:
        bits = 0
        for x in range(SIZE):
            bits = (bits << 1) | (pixel(x, y) == TRANSPARENT)
        mask += struct.pack(">I", bits)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 8, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = header + palette + xor + mask
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 8, len(image), 22)
    return directory + image


if __name__ == "__main__":
    with open(sys.argv[1], "wb") as out:
        out.write(icon_bytes())
