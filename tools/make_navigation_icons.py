#!/usr/bin/env python3
"""Draws the window chrome's navigation icons (back, close, info) as white anti-aliased
strokes on transparency and writes them to data/QuarnNavigationIcons/. Run it again after
changing a shape; the PNGs are committed."""
import math
import os

from png_file import write_png

SIZE = 96


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def draw(coverage):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            alpha = coverage(x + 0.5, y + 0.5)
            row += bytes([255, 255, 255, int(round(max(0.0, min(1.0, alpha)) * 255))])
        rows.append(bytes(row))
    return b"".join(rows)


def stroke(distance, half):
    return half + 0.5 - distance


def back(x, y):
    d = min(segment_distance(x, y, 60, 20, 32, 48), segment_distance(x, y, 32, 48, 60, 76))
    return stroke(d, 5)


def close(x, y):
    d = min(segment_distance(x, y, 28, 28, 68, 68), segment_distance(x, y, 68, 28, 28, 68))
    return stroke(d, 5)


def info(x, y):
    ring = abs(math.hypot(x - 48, y - 48) - 38)
    dot = math.hypot(x - 48, y - 29) - 3
    bar = segment_distance(x, y, 48, 44, 48, 70)
    return max(stroke(ring, 3), stroke(dot, 3), stroke(bar, 4.5))


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "QuarnNavigationIcons")
    os.makedirs(folder, exist_ok=True)
    for name, shape in (("back", back), ("close", close), ("info", info)):
        write_png(os.path.join(folder, name + ".png"), SIZE, SIZE, draw(shape))
