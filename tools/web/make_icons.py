#!/usr/bin/env python3
"""Draws the home-screen icons of the browser build: a dark house with one lit window.

Usage: make_icons.py OUTPUT_DIR. Writes icon-192.png, icon-512.png and icon-maskable-512.png (the
house kept inside the middle 80 %, which a launcher's mask never cuts).
"""
import struct
import sys
import zlib
from pathlib import Path


def png(width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x / width, y / height))
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")


def house(margin):
    def inside(u, v):
        # u, v in the house's own square, 0..1, v down.
        roof = v >= 0.12 and v <= 0.45 and abs(u - 0.5) <= (v - 0.12) / 0.33 * 0.45
        walls = 0.45 <= v <= 0.92 and 0.14 <= u <= 0.86
        return roof or walls

    def pixel(x, y):
        u, v = (x - margin) / (1 - 2 * margin), (y - margin) / (1 - 2 * margin)
        sky = (int(10 + 14 * y), int(10 + 10 * y), int(20 + 16 * y))
        if not (0 <= u <= 1 and 0 <= v <= 1) or not inside(u, v):
            return sky
        if 0.58 <= u <= 0.72 and 0.55 <= v <= 0.70:
            return (230, 180, 90)  # the lit window
        if 0.30 <= u <= 0.44 and 0.68 <= v <= 0.92:
            return (40, 26, 20)  # the door
        return (58, 52, 60)

    return pixel


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    (out / "icon-192.png").write_bytes(png(192, 192, house(0.06)))
    (out / "icon-512.png").write_bytes(png(512, 512, house(0.06)))
    (out / "icon-maskable-512.png").write_bytes(png(512, 512, house(0.16)))


if __name__ == "__main__":
    main()
