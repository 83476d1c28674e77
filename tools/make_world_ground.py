#!/usr/bin/env python3
"""Draws the frontier map's ground texture, data/World/Frontier177/world-ground177.png.

The stage repeats it once every 125 cells (one sector), so it tiles seamlessly on every side: a
pale, cool regolith of periodic value noise with scattered shallow craters that wrap around the
edges. It is kept light and low in contrast because the stage multiplies it by the daylight and
draws captions and markers over it. Run it again after changing a number; the seed fixes it."""
import math
import os
import random

from png_file import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "data", "World", "Frontier177", "world-ground177.png")

SIZE = 256
SEED = 177
# Dust, then the lighter grit it fades to: grey with a lavender cast, unlike the colony's brown.
DARK = (122, 118, 128)
LIGHT = (216, 209, 199)


def lattice(period, rng):
    return [[rng.random() for _ in range(period)] for _ in range(period)]


def smooth(t):
    return t * t * (3 - 2 * t)


def value_noise(grid, period, x, y):
    """Periodic value noise: the lattice wraps, so the picture's edges meet."""
    fx, fy = x * period / SIZE, y * period / SIZE
    x0, y0 = int(math.floor(fx)), int(math.floor(fy))
    tx, ty = smooth(fx - x0), smooth(fy - y0)
    a = grid[y0 % period][x0 % period]
    b = grid[y0 % period][(x0 + 1) % period]
    c = grid[(y0 + 1) % period][x0 % period]
    d = grid[(y0 + 1) % period][(x0 + 1) % period]
    return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty


def main():
    rng = random.Random(SEED)
    octaves = [(4, 0.5), (8, 0.25), (16, 0.15), (64, 0.10)]
    grids = [(lattice(period, rng), period, weight) for period, weight in octaves]
    craters = [(rng.uniform(0, SIZE), rng.uniform(0, SIZE), rng.uniform(5, 16)) for _ in range(14)]

    rows = bytearray()
    for y in range(SIZE):
        rows.append(0)
        for x in range(SIZE):
            n = sum(weight * value_noise(grid, period, x, y) for grid, period, weight in grids)
            shade = 0.0
            for cx, cy, r in craters:
                # The nearest copy of the crater, so that craters crossing an edge wrap.
                dx = (x - cx + SIZE / 2) % SIZE - SIZE / 2
                dy = (y - cy + SIZE / 2) % SIZE - SIZE / 2
                d = math.hypot(dx, dy) / r
                if d < 1:
                    shade -= 0.24 * (1 - d * d)  # the bowl
                    # Its rim lit from the upper left, shaded on the far side.
                    shade += 0.16 * max(0.0, 1 - abs(d - 0.9) * 8) * (-(dx + dy) / (abs(dx) + abs(dy) + 1e-6))
            t = min(1.0, max(0.0, n + shade))
            for k in range(3):
                rows.append(int(round(DARK[k] + (LIGHT[k] - DARK[k]) * t)))
            rows.append(255)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    write_png(OUT, SIZE, SIZE, bytes(rows))


if __name__ == "__main__":
    main()
