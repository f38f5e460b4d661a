#!/usr/bin/env python3
"""Draws the client's plain pictures: the splash background and the logo.

Usage: make_images.py   (writes Splash.png and Logos/maerlune.png beside it)

Both are drawn from simple shapes so that they can be made again at any time
without any image tool.
"""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def coverage(distance):
    """Antialiased edge: 1 inside, 0 outside, linear over one pixel."""
    return max(0.0, min(1.0, 0.5 - distance))


def mark(x, y, cx, cy, radius):
    """The Maerlune mark: a ring around a dot. Returns coverage of the ring and the dot."""
    d = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) ** 0.5
    ring = min(coverage(d - radius), coverage(radius * 0.78 - d))
    dot = coverage(d - radius * 0.42)
    return max(ring, dot)


def logo(x, y):
    size = 256
    d = ((x + 0.5 - size / 2) ** 2 + (y + 0.5 - size / 2) ** 2) ** 0.5
    disc = coverage(d - 120)
    white = mark(x, y, size / 2, size / 2, 78)
    r = int(0x00 * (1 - white) + 255 * white)
    g = int(0x7A * (1 - white) + 255 * white)
    b = int(0xFF * (1 - white) + 255 * white)
    return (r, g, b, int(255 * disc))


def splash(x, y):
    # A deep blue background with the mark on the left of the three title lines.
    top, bottom = (0x16, 0x22, 0x2D), (0x0F, 0x10, 0x12)
    t = y / 479.0
    base = [int(top[i] * (1 - t) + bottom[i] * t) for i in range(3)]
    m = mark(x, y, 120, 299, 52)
    colour = [int(base[i] * (1 - m) + (0x8D, 0xC3, 0xFF)[i] * m) for i in range(3)]
    return (colour[0], colour[1], colour[2], 255)


def main():
    write_png(os.path.join(HERE, "Logos", "maerlune.png"), 256, 256, logo)
    write_png(os.path.join(HERE, "Splash.png"), 640, 480, splash)


if __name__ == "__main__":
    main()
