#!/usr/bin/env python3
"""Draws the HUD theme's resource icons, one filled, shaded symbol per resource, and writes them
to data/HudIcons/ as 64 x 64 PNGs: a metal ingot, an Ionex cell, a water drop, an energy crystal
and the Velix gem ("diamond"). The top bar, the cost rows and the resource tiles all draw the
theme's icon, so each resource reads the same everywhere. Run it again after changing a shape;
the PNGs are committed."""
import math
import os

from png_file import write_png

SIZE = 64
SAMPLES = 4  # per axis, for the edges' anti-aliasing


def inside(polygon, x, y):
    hit = False
    j = len(polygon) - 1
    for i in range(len(polygon)):
        xi, yi = polygon[i]
        xj, yj = polygon[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def shade(colour, factor):
    return tuple(min(255, max(0, int(round(c * factor)))) for c in colour)


def render(faces):
    """faces: (polygon, rgb) drawn in order, the later over the earlier."""
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray([0])
        for px in range(SIZE):
            r = g = b = a = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    for polygon, colour in reversed(faces):
                        if inside(polygon, x, y):
                            r += colour[0]
                            g += colour[1]
                            b += colour[2]
                            a += 1
                            break
            n = SAMPLES * SAMPLES
            if a:
                row += bytes([r // a, g // a, b // a, int(round(255 * a / n))])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def ingot():
    base = (255, 186, 89)
    top = [(18, 22), (46, 22), (54, 34), (10, 34)]
    front = [(10, 34), (54, 34), (58, 46), (6, 46)]
    outline = [(16, 20), (48, 20), (57, 34), (61, 48), (3, 48), (7, 34)]
    return [(outline, shade(base, 0.45)), (front, shade(base, 0.8)), (top, shade(base, 1.15)),
            ([(20, 25), (30, 25), (28, 28), (18, 28)], (255, 240, 200))]


def hexagon(cx, cy, radius, turn=0.0):
    return [(cx + radius * math.cos(math.radians(60 * i + turn)), cy + radius * math.sin(math.radians(60 * i + turn)))
            for i in range(6)]


def circle(cx, cy, radius, points=40):
    return [(cx + radius * math.cos(2 * math.pi * i / points), cy + radius * math.sin(2 * math.pi * i / points))
            for i in range(points)]


def ionex():
    base = (77, 222, 199)
    return [(hexagon(32, 32, 27, 30), shade(base, 0.45)), (hexagon(32, 32, 23, 30), shade(base, 0.85)),
            (hexagon(32, 32, 14, 30), shade(base, 0.4)), (circle(32, 32, 8), (210, 255, 245))]


def drop():
    base = (89, 186, 255)
    outline = []
    for i in range(48):
        t = 2 * math.pi * i / 48
        # A teardrop: round below, drawn to a point at the top.
        x = 32 + 19 * math.sin(t) * (1 - math.cos(t)) / 2 * 1.45
        y = 34 - 24 * math.cos(t)
        outline.append((x, y))
    body = [(32 + (x - 32) * 0.84, 35 + (y - 34) * 0.84) for x, y in outline]
    glint = [(24, 38), (27, 34), (29, 40), (27, 47), (23, 45)]
    return [(outline, shade(base, 0.5)), (body, base), (glint, (220, 240, 255))]


def crystal():
    base = (201, 148, 255)
    outline = [(32, 3), (46, 17), (46, 45), (32, 61), (18, 45), (18, 17)]
    left = [(32, 7), (32, 57), (21, 44), (21, 18)]
    right = [(32, 7), (43, 18), (43, 44), (32, 57)]
    return [(outline, shade(base, 0.45)), (left, shade(base, 1.1)), (right, shade(base, 0.75)),
            ([(27, 20), (30, 14), (30, 34), (27, 38)], (245, 230, 255))]


def gem():
    base = (150, 232, 255)
    outline = [(14, 20), (22, 10), (42, 10), (50, 20), (32, 56)]
    crown = [(17, 21), (24, 13), (40, 13), (47, 21)]
    pavilion_left = [(17, 21), (32, 21), (32, 52)]
    pavilion_right = [(32, 21), (47, 21), (32, 52)]
    return [(outline, shade(base, 0.45)), (crown, shade(base, 1.2)), (pavilion_left, shade(base, 0.95)),
            (pavilion_right, shade(base, 0.7)), ([(26, 15), (32, 15), (29, 19)], (255, 255, 255))]


ICONS = (("Metal", ingot), ("Ionex", ionex), ("Water", drop), ("EnergyCrystal", crystal), ("diamond", gem))

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "HudIcons")
    os.makedirs(folder, exist_ok=True)
    for name, shape in ICONS:
        write_png(os.path.join(folder, name + ".png"), SIZE, SIZE, render(shape()))
