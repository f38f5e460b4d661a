#!/usr/bin/env python3
"""Draws the twelve 24x24 RGBA emoticon pictures (01.png .. 12.png) of the
messenger's emoticon table. Run it in this folder after changing a face;
the pictures are committed, so the build does not need Python."""

import math
import struct
import zlib

SIZE = 24
SCALE = 4  # supersampling per axis
N = SIZE * SCALE

YELLOW = (255, 204, 51)
RED = (232, 72, 56)
DARK = (74, 52, 32)
WHITE = (255, 255, 255)
BLUE = (80, 160, 240)
PINK = (240, 96, 128)
OUTLINE = (200, 140, 20)


class Canvas:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * N for _ in range(N)]

    def paint(self, inside, color):
        """Paints colour on every subpixel whose centre (in 24-unit picture
        coordinates) satisfies inside(x, y)."""
        for j in range(N):
            y = (j + 0.5) / SCALE
            row = self.px[j]
            for i in range(N):
                x = (i + 0.5) / SCALE
                if inside(x, y):
                    row[i] = color + (255,)

    def disc(self, cx, cy, r, color):
        self.paint(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def ellipse(self, cx, cy, rx, ry, color):
        self.paint(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, color)

    def ring(self, cx, cy, r, width, color):
        self.paint(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) <= width / 2, color)

    def arc(self, cx, cy, r, width, start, end, color):
        """Stroke of a circle between two angles in degrees (0 = right, 90 = down)."""

        def inside(x, y):
            if abs(math.hypot(x - cx, y - cy) - r) > width / 2:
                return False
            a = math.degrees(math.atan2(y - cy, x - cx)) % 360
            return (start <= a <= end) if start <= end else (a >= start or a <= end)

        self.paint(inside, color)

    def line(self, x1, y1, x2, y2, width, color):
        def inside(x, y):
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - (x1 + t * dx), y - (y1 + t * dy)) <= width / 2

        self.paint(inside, color)

    def halfdisc(self, cx, cy, r, color):
        """The lower half of a disc (an open mouth)."""
        self.paint(lambda x, y: y >= cy and (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color)

    def png(self):
        rows = []
        for j in range(SIZE):
            row = bytearray([0])  # filter: none
            for i in range(SIZE):
                r = g = b = a = 0
                for sj in range(SCALE):
                    for si in range(SCALE):
                        pr, pg, pb, pa = self.px[j * SCALE + sj][i * SCALE + si]
                        r += pr * pa
                        g += pg * pa
                        b += pb * pa
                        a += pa
                if a:
                    row += bytes((r // a, g // a, b // a, a // (SCALE * SCALE)))
                else:
                    row += bytes(4)
            rows.append(bytes(row))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def face(color=YELLOW):
    c = Canvas()
    c.disc(12, 12, 11, OUTLINE)
    c.disc(12, 12, 10, color)
    return c


def eyes(c, left=True, right=True):
    if left:
        c.ellipse(8.5, 9, 1.4, 2, DARK)
    if right:
        c.ellipse(15.5, 9, 1.4, 2, DARK)


def wink_right(c):
    c.line(13.8, 9.3, 17.2, 9.3, 1.4, DARK)


def closed_eyes(c):
    c.arc(8.5, 8, 2, 1.3, 20, 160, DARK)
    c.arc(15.5, 8, 2, 1.3, 20, 160, DARK)


def smile(c):
    c.arc(12, 12, 6, 1.6, 25, 155, DARK)


def frown(c):
    c.arc(12, 20, 5, 1.6, 215, 325, DARK)


def tongue(c):
    c.line(7, 15, 17, 15, 1.6, DARK)
    c.halfdisc(13, 15.6, 3, PINK)


def draw():
    faces = []

    c = face(); eyes(c); smile(c); faces.append(c)                      # 01 :-)
    c = face(); eyes(c, right=False); wink_right(c); smile(c); faces.append(c)  # 02 ;-)
    c = face(); eyes(c); frown(c); faces.append(c)                      # 03 :-(
    c = face(); closed_eyes(c); c.arc(12, 21, 4, 1.4, 230, 310, DARK); faces.append(c)  # 04 ;-(
    c = face(); eyes(c); frown(c); c.ellipse(7.5, 13.5, 1.3, 2.2, BLUE); faces.append(c)  # 05 ;_(
    c = face(); eyes(c); c.halfdisc(12, 13.5, 6, DARK); c.paint(  # 06 :-D
        lambda x, y: 13.5 <= y <= 15 and (x - 12) ** 2 + (y - 13.5) ** 2 <= 30, WHITE); faces.append(c)
    c = face(RED); eyes(c)                                              # 07 >:-O
    c.line(5.5, 5, 10, 7, 1.4, DARK); c.line(18.5, 5, 14, 7, 1.4, DARK)
    c.ellipse(12, 16.5, 2.6, 3, DARK); faces.append(c)
    c = face()                                                          # 08 ;-O
    c.disc(8.5, 9, 2.6, WHITE); c.disc(15.5, 9, 2.6, WHITE)
    c.disc(8.5, 9, 1.1, DARK); c.disc(15.5, 9, 1.1, DARK)
    c.ellipse(12, 16.5, 2.2, 3, DARK); faces.append(c)
    c = face(); eyes(c, right=False); wink_right(c)                     # 09 ;-*
    c.arc(11, 15, 1.4, 1.2, 270, 90, DARK); c.arc(11, 17.8, 1.4, 1.2, 270, 90, DARK)
    c.disc(17.2, 16.3, 1.5, RED); c.disc(19.4, 16.3, 1.5, RED)
    c.paint(lambda x, y: y >= 16.5 and abs(x - 18.3) + (y - 16.5) <= 3.2, RED); faces.append(c)
    c = face()                                                          # 10 ;p
    c.line(6.5, 7.5, 10, 9, 1.3, DARK); c.line(6.5, 10.5, 10, 9, 1.3, DARK)
    c.line(17.5, 7.5, 14, 9, 1.3, DARK); c.line(17.5, 10.5, 14, 9, 1.3, DARK)
    tongue(c); faces.append(c)
    c = face(); eyes(c); tongue(c); faces.append(c)                     # 11 :p
    c = face(); eyes(c, right=False); wink_right(c); c.arc(12, 11, 6, 1.6, 30, 150, DARK)  # 12 ;-D
    c.halfdisc(13, 16.6, 3, PINK); faces.append(c)
    return faces


if __name__ == "__main__":
    for number, canvas in enumerate(draw(), start=1):
        with open("%02d.png" % number, "wb") as out:
            out.write(canvas.png())
