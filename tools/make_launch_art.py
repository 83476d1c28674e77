#!/usr/bin/env python3
"""Draws the launch screen's poster and emblem and writes them to data/Launch195/:
colony-dawn.png (360 x 640, the phone's shape) is a colony's skyline of domes and towers
under a dawn breaking over a ringed planet's rim, dark at the bottom and the top where the
screen lays its reading scrims and brand block; quarn-emblem.png (128 x 128) is a gold ring
around a four-pointed star on transparency. Both are made from a fixed seed, so running the
tool again gives the same files; the PNGs are committed."""
import math
import os
import random

from png_file import write_png

POSTER_W, POSTER_H = 360, 640
EMBLEM = 128


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def smooth(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def skyline(rng):
    """Heights of the colony's silhouette per column, measured up from the horizon line."""
    heights = [0.0] * POSTER_W
    for _ in range(9):  # domes
        cx, radius = rng.uniform(10, POSTER_W - 10), rng.uniform(14, 38)
        for x in range(POSTER_W):
            d = abs(x - cx)
            if d < radius:
                heights[x] = max(heights[x], math.sqrt(radius * radius - d * d) * 0.8)
    for _ in range(7):  # towers
        cx, width, height = rng.uniform(10, POSTER_W - 10), rng.uniform(4, 9), rng.uniform(40, 110)
        for x in range(POSTER_W):
            if abs(x - cx) < width / 2:
                heights[x] = max(heights[x], height)
    return heights


def poster():
    rng = random.Random(195)
    horizon = int(POSTER_H * 0.62)
    heights = skyline(rng)
    stars = {(rng.randrange(POSTER_W), rng.randrange(int(POSTER_H * 0.5))): rng.uniform(0.3, 1.0) for _ in range(220)}
    lights = {(rng.randrange(POSTER_W), horizon - rng.randrange(4, 60)) for _ in range(140)}
    planet_cx, planet_cy, planet_r = POSTER_W * 0.5, horizon + 900, 1000
    rows = []
    for y in range(POSTER_H):
        row = bytearray([0])
        for x in range(POSTER_W):
            # The sky: night above, the dawn's warmth just over the horizon.
            t = y / horizon
            colour = mix((6, 12, 30), (28, 44, 92), smooth(0.0, 0.75, t))
            colour = mix(colour, (232, 150, 84), smooth(0.7, 1.0, t) * 0.85)
            glow = math.exp(-((x - POSTER_W * 0.62) ** 2) / 9000.0 - ((y - horizon) ** 2) / 1400.0)
            colour = mix(colour, (255, 214, 150), glow)
            if (x, y) in stars:
                colour = mix(colour, (235, 240, 255), stars[(x, y)] * (1 - smooth(0.5, 0.9, t)))
            # The ringed planet's rim rising behind the colony.
            d = math.hypot(x - planet_cx, y - planet_cy)
            if d < planet_r:
                rim = smooth(planet_r - 6, planet_r, d)
                colour = mix((40, 58, 96), (255, 196, 130), rim)
            ring = abs((y - (horizon - 40 + (x - POSTER_W / 2) * 0.08)))
            if ring < 1.6 and d > planet_r - 60:
                colour = mix(colour, (250, 225, 180), 0.55 * (1 - ring / 1.6))
            # The colony's silhouette and the ground under it, with lit windows.
            if y >= horizon - heights[x]:
                colour = (14, 18, 30) if y < horizon else mix((22, 20, 26), (8, 10, 16), (y - horizon) / 120)
                if (x, y) in lights:
                    colour = (255, 206, 120)
            row += bytes([int(round(c)) for c in colour] + [255])
        rows.append(bytes(row))
    return b"".join(rows)


def emblem():
    gold, shade = (232, 199, 135), (150, 112, 58)
    centre = EMBLEM / 2
    rows = []
    samples = 4
    for py in range(EMBLEM):
        row = bytearray([0])
        for px in range(EMBLEM):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples - centre
                    y = py + (sy + 0.5) / samples - centre
                    d = math.hypot(x, y)
                    angle = math.atan2(y, x)
                    # A four-pointed star: its radius narrows between the points.
                    star = 40 * (0.28 + 0.72 * abs(math.cos(2 * angle)) ** 6)
                    colour = None
                    if 52 <= d <= 60:
                        colour = gold if d <= 57 else shade
                    elif d <= star:
                        colour = mix(gold, (255, 244, 214), 1 - d / 40)
                    if colour:
                        r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            if a:
                row += bytes([int(r / a), int(g / a), int(b / a), int(round(255 * a / (samples * samples)))])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


if __name__ == "__main__":
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "Launch195")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "colony-dawn.png"), POSTER_W, POSTER_H, poster())
    write_png(os.path.join(folder, "quarn-emblem.png"), EMBLEM, EMBLEM, emblem())
