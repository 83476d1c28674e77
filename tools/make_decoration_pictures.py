#!/usr/bin/env python3
"""Draws the colony ground's scenery (two rocks and a small crater) as soft-shaded shapes on
transparency and writes them to data/QuarnDecorations/. The pictures are grey so that a
decoration set's tint colours them; run it again after changing a shape."""
import math
import os

from png_file import write_png

SIZE = 64
CENTRE = SIZE / 2


def outline(angle, lobes):
    """Radius of an irregular blob at an angle: a circle bent by a few fixed waves."""
    return 1.0 + sum(amplitude * math.cos(count * angle + phase) for count, amplitude, phase in lobes)


def rock(radius, lobes):
    def shade(x, y):
        dx, dy = (x - CENTRE) / radius, (y - CENTRE) / radius
        edge = outline(math.atan2(dy, dx), lobes)
        distance = math.hypot(dx, dy) / edge
        alpha = max(0.0, min(1.0, (1.0 - distance) * radius / 1.5))
        # Light from the upper left: brighter towards it, darker at the far rim.
        light = 0.62 + 0.3 * (-dx - dy) / 2.0 - 0.18 * distance * distance
        return light, alpha
    return shade


def crater(x, y):
    distance = math.hypot(x - CENTRE, y - CENTRE) / 26.0
    alpha = max(0.0, min(1.0, (1.0 - distance) * 12.0)) * 0.85
    rim = math.exp(-((distance - 0.82) / 0.12) ** 2)
    light = 0.38 + 0.45 * rim + 0.08 * (CENTRE - y) / CENTRE
    return light, alpha


def draw(shade):
    rows = []
    for y in range(SIZE):
        row = bytearray([0])
        for x in range(SIZE):
            light, alpha = shade(x + 0.5, y + 0.5)
            grey = int(round(max(0.0, min(1.0, light)) * 255))
            row += bytes([grey, grey, grey, int(round(alpha * 255))])
        rows.append(bytes(row))
    return b"".join(rows)


PICTURES = (
    ("rock_small", rock(16.0, ((2, 0.10, 0.4), (3, 0.07, 1.9), (5, 0.04, 0.7)))),
    ("rock_large", rock(26.0, ((2, 0.12, 2.2), (3, 0.06, 0.3), (4, 0.05, 1.1)))),
    ("crater", crater),
)

if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "QuarnDecorations")
    os.makedirs(folder, exist_ok=True)
    for name, shade in PICTURES:
        write_png(os.path.join(folder, name + ".png"), SIZE, SIZE, draw(shade))
