#!/usr/bin/env python3
"""Draws the loading animation: eight dots on a ring whose brightest dot walks
round, in the theme's accent blue, as a looping 32 x 32 GIF with a transparent
background.

Usage: make_animation.py   (writes Animations/animation_loading.gif beside it)
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32
FRAMES = 8
DOTS = 8
ACCENT = (0x00, 0x7A, 0xFF)


def palette():
    # Index 0 is transparent; 1..15 are the accent blended from light to full.
    colours = [(0, 0, 0)]
    for level in range(1, 16):
        t = level / 15.0
        colours.append(tuple(int(round(255 + (c - 255) * t)) for c in ACCENT))
    return colours


def frame(step):
    pixels = [0] * (SIZE * SIZE)
    centre = (SIZE - 1) / 2.0
    for dot in range(DOTS):
        angle = 2 * math.pi * dot / DOTS - math.pi / 2
        cx = centre + 11 * math.cos(angle)
        cy = centre + 11 * math.sin(angle)
        age = (step - dot) % DOTS
        level = max(3, 15 - age * 2)
        radius = 3.2 - age * 0.15
        for y in range(SIZE):
            for x in range(SIZE):
                if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                    pixels[y * SIZE + x] = level
    return pixels


def lzw(pixels, min_code_size=4):
    clear = 1 << min_code_size
    end = clear + 1
    out = bytearray()
    bits = 0
    bit_count = 0

    def emit(code, size):
        nonlocal bits, bit_count
        bits |= code << bit_count
        bit_count += size
        while bit_count >= 8:
            out.append(bits & 0xFF)
            bits >>= 8
            bit_count -= 8

    table = {(i,): i for i in range(clear)}
    next_code = end + 1
    size = min_code_size + 1
    emit(clear, size)
    current = (pixels[0],)
    for p in pixels[1:]:
        candidate = current + (p,)
        if candidate in table:
            current = candidate
            continue
        emit(table[current], size)
        if next_code < 4096:
            table[candidate] = next_code
            next_code += 1
            if next_code > (1 << size) and size < 12:
                size += 1
        else:
            emit(clear, size)
            table = {(i,): i for i in range(clear)}
            next_code = end + 1
            size = min_code_size + 1
        current = (p,)
    emit(table[current], size)
    emit(end, size)
    if bit_count:
        out.append(bits & 0xFF)
    return bytes(out)


def blocks(data):
    out = bytearray()
    for i in range(0, len(data), 255):
        chunk = data[i:i + 255]
        out.append(len(chunk))
        out.extend(chunk)
    out.append(0)
    return bytes(out)


def main():
    colours = palette()
    gif = bytearray(b"GIF89a")
    gif += struct.pack("<HHBBB", SIZE, SIZE, 0xF3, 0, 0)  # global table of 16 colours
    for c in colours:
        gif += bytes(c)
    gif += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"  # loop for ever
    for step in range(FRAMES):
        gif += b"\x21\xF9\x04\x09" + struct.pack("<H", 10) + b"\x00\x00"  # 100 ms, transparent 0, restore
        gif += b"\x2C" + struct.pack("<HHHHB", 0, 0, SIZE, SIZE, 0)
        gif += b"\x04" + blocks(lzw(frame(step)))
    gif += b"\x3B"
    with open(os.path.join(HERE, "Animations", "animation_loading.gif"), "wb") as f:
        f.write(gif)


if __name__ == "__main__":
    main()
