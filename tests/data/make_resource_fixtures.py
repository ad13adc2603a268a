#!/usr/bin/env python3
"""Writes the small PNG fixtures under resources/ (no imaging library needed)."""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "resources")


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, color_type, rows):
    """rows: list of bytes objects, one per row, without the filter byte."""
    raw = b"".join(b"\x00" + r for r in rows)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    full = os.path.join(HERE, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(png)


# 3 x 2 RGBA: top row red, green, blue; bottom row white, half-transparent black, clear.
write_png("Textures/checker.png", 3, 2, 6, [
    bytes([255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255]),
    bytes([255, 255, 255, 255, 0, 0, 0, 128, 0, 0, 0, 0]),
])
# 2 x 2 grey: decoded to RGBA with opaque alpha.
write_png("Textures/gray.png", 2, 2, 0, [bytes([0, 64]), bytes([128, 255])])
# A car colour thumbnail at the catalogue's path shape: 4 x 4 solid orange RGB.
write_png("CarData/Car3/Color/0.png", 4, 4, 2, [bytes([255, 128, 0] * 4)] * 4)
