#!/usr/bin/env python3
"""Draws the colony ground view's pictures and writes its layout.

Every building kind and service site gets a picture of its own, built from a few boxes,
cylinders and domes and drawn as the ground view's camera sees it (pitched 30 degrees down,
turned 45 degrees), plus a ruin and a construction-work picture per building kind and a
tileable ground texture. The pictures go to data/ColonyIllustrations187/, data/ColonyRuins196/,
data/ColonyConstruction196/ and data/ColonyGround/, and each kind once more without its ground
shadow to data/HudBuildings/ for the building screens' hero; the layout, with every building at
its first authored slot, to data/colony_scene.json. Run it again after changing a shape."""
import json
import math
import os
import random

from png_file import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

WIDTH, HEIGHT = 240, 320  # picture size in pixels
SUPER = 2                 # samples per pixel along each axis
UNIT = 20.0               # pixels per world unit
FOOT_Y = 262              # pixel row of the ground point under the building's centre
CELL = 4.0                # world units per slot
GRID = 24

S45 = math.sqrt(0.5)
RIGHT = (S45, 0.0, -S45)
UP = (0.5 * S45, math.sqrt(3) / 2, 0.5 * S45)
FORWARD = (math.sqrt(3) / 2 * S45, -0.5, math.sqrt(3) / 2 * S45)
LIGHT = (-0.45, 0.8, -0.2)  # from the upper left of the picture


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


def normalise(v):
    length = math.sqrt(dot(v, v))
    return (v[0] / length, v[1] / length, v[2] / length)


LIGHT = normalise(LIGHT)


def project(p):
    """Supersampled pixel (x, y down) and depth of a point in the building's own space."""
    return (WIDTH * SUPER / 2 + dot(p, RIGHT) * UNIT * SUPER, FOOT_Y * SUPER - dot(p, UP) * UNIT * SUPER,
            dot(p, FORWARD))


def shade(colour, normal, glow=False):
    if glow:
        return colour
    light = 0.45 + 0.55 * max(0.0, dot(normal, LIGHT))
    return tuple(min(1.0, c * light) for c in colour)


class Canvas:
    def __init__(self, width, height):
        self.w, self.h = width * SUPER, height * SUPER
        self.rgba = [[0.0, 0.0, 0.0, 0.0] for _ in range(self.w * self.h)]

    def polygon(self, points, colour, alpha=1.0):
        """Fills a convex polygon of supersampled pixels with a straight colour."""
        ys = [p[1] for p in points]
        top, bottom = max(0, int(math.floor(min(ys)))), min(self.h - 1, int(math.ceil(max(ys))))
        n = len(points)
        for y in range(top, bottom + 1):
            sy = y + 0.5
            xs = []
            for i in range(n):
                (x0, y0), (x1, y1) = points[i][:2], points[(i + 1) % n][:2]
                if (y0 <= sy < y1) or (y1 <= sy < y0):
                    xs.append(x0 + (sy - y0) * (x1 - x0) / (y1 - y0))
            if len(xs) < 2:
                continue
            left, right = max(0, int(math.ceil(min(xs) - 0.5))), min(self.w - 1, int(math.floor(max(xs) - 0.5)))
            row = y * self.w
            for x in range(left, right + 1):
                cell = self.rgba[row + x]
                if alpha >= 1.0:
                    cell[0], cell[1], cell[2], cell[3] = colour[0], colour[1], colour[2], 1.0
                else:
                    keep = 1.0 - alpha
                    out = alpha + cell[3] * keep
                    for k in range(3):
                        cell[k] = (colour[k] * alpha + cell[k] * cell[3] * keep) / out
                    cell[3] = out

    def pixels(self):
        """Averages the samples into the picture's rows (filter byte 0, RGBA quads)."""
        rows = []
        for y in range(HEIGHT):
            row = bytearray([0])
            for x in range(WIDTH):
                r = g = b = a = 0.0
                for dy in range(SUPER):
                    for dx in range(SUPER):
                        cell = self.rgba[(y * SUPER + dy) * self.w + x * SUPER + dx]
                        r += cell[0] * cell[3]
                        g += cell[1] * cell[3]
                        b += cell[2] * cell[3]
                        a += cell[3]
                count = SUPER * SUPER
                if a > 0:
                    row += bytes([int(round(min(1.0, r / a) * 255)), int(round(min(1.0, g / a) * 255)),
                                  int(round(min(1.0, b / a) * 255)), int(round(a / count * 255))])
                else:
                    row += bytes([0, 0, 0, 0])
            rows.append(bytes(row))
        return b"".join(rows)


# Shapes: each is a list of faces (world points, normal, colour, glow); faces facing away from
# the camera are dropped, the rest drawn far to near by their centre's depth.

def quad_faces(corners, normal, colour, glow=False):
    return [(corners, normal, colour, glow)]


def box(x, z, w, d, y0, y1, colour, glow=False, top=None):
    x0, x1, z0, z1 = x - w / 2, x + w / 2, z - d / 2, z + d / 2
    faces = []
    faces += quad_faces([(x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)], (0, 1, 0), top or colour, glow)
    faces += quad_faces([(x0, y0, z0), (x0, y1, z0), (x0, y1, z1), (x0, y0, z1)], (-1, 0, 0), colour, glow)
    faces += quad_faces([(x0, y0, z0), (x1, y0, z0), (x1, y1, z0), (x0, y1, z0)], (0, 0, -1), colour, glow)
    faces += quad_faces([(x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1)], (1, 0, 0), colour, glow)
    faces += quad_faces([(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)], (0, 0, 1), colour, glow)
    return [("solid", faces)]


def cylinder(x, z, r, y0, y1, colour, sides=20, top=None, r1=None, glow=False):
    """A cylinder or, with r1, a cone frustum."""
    r1 = r if r1 is None else r1
    faces = []
    for i in range(sides):
        a0, a1 = 2 * math.pi * i / sides, 2 * math.pi * (i + 1) / sides
        am = (a0 + a1) / 2
        slope = (r - r1) / max(0.001, (y1 - y0))
        normal = normalise((math.cos(am), slope, math.sin(am)))
        faces.append(([(x + r * math.cos(a0), y0, z + r * math.sin(a0)), (x + r * math.cos(a1), y0, z + r * math.sin(a1)),
                       (x + r1 * math.cos(a1), y1, z + r1 * math.sin(a1)), (x + r1 * math.cos(a0), y1, z + r1 * math.sin(a0))],
                      normal, colour, glow))
    if r1 > 0.01:
        faces.append(([(x + r1 * math.cos(2 * math.pi * i / sides), y1, z + r1 * math.sin(2 * math.pi * i / sides))
                       for i in range(sides)], (0, 1, 0), top or colour, glow))
    return [("solid", faces)]


def dome(x, z, r, y0, colour, bands=8, glow=False):
    shapes = []
    for i in range(bands):
        a0, a1 = math.pi / 2 * i / bands, math.pi / 2 * (i + 1) / bands
        shapes += cylinder(x, z, r * math.cos(a0), y0 + r * math.sin(a0), y0 + r * math.sin(a1), colour,
                           r1=r * math.cos(a1), glow=glow)
    return [("solid", [f for _, faces in shapes for f in faces])]


def pad(half, colour):
    """A flat plate on the ground under a building."""
    return box(0, 0, half * 2, half * 2, 0.0, 0.12, colour)


def draw(shapes, shadow=True):
    canvas = Canvas(WIDTH, HEIGHT)
    if shadow:
        ring = [project((math.cos(a) * 4.2 + 0.6, 0, math.sin(a) * 4.2 + 0.6)) for a in
                [2 * math.pi * i / 32 for i in range(32)]]
        canvas.polygon(ring, (0.05, 0.04, 0.04), 0.35)
    faces = []
    for _, shape_faces in shapes:
        for corners, normal, colour, glow in shape_faces:
            if dot(normal, FORWARD) >= 0:
                continue
            points = [project(c) for c in corners]
            depth = sum(p[2] for p in points) / len(points)
            faces.append((depth, points, shade(colour, normal, glow)))
    faces.sort(key=lambda f: -f[0])
    for _, points, colour in faces:
        canvas.polygon(points, colour)
    return canvas


# Colours.
STEEL = (0.72, 0.75, 0.8)
LIGHT_STEEL = (0.86, 0.88, 0.92)
DARK = (0.32, 0.34, 0.4)
CONCRETE = (0.62, 0.6, 0.57)
GOLD = (0.96, 0.76, 0.3)
CYAN = (0.35, 0.9, 1.0)
BLUE = (0.3, 0.55, 0.95)
ORANGE = (1.0, 0.55, 0.2)
RED = (0.9, 0.28, 0.25)
GREEN = (0.4, 0.85, 0.45)
VIOLET = (0.65, 0.4, 1.0)
PINK = (1.0, 0.5, 0.8)
YELLOW = (1.0, 0.85, 0.2)
BROWN = (0.55, 0.4, 0.3)
WHITE = (0.95, 0.96, 0.98)


def command_center():
    return (pad(3.8, CONCRETE) + box(0, 0, 6.4, 6.4, 0.1, 1.6, STEEL, top=LIGHT_STEEL) +
            box(0, 0, 4.6, 4.6, 1.6, 3.6, LIGHT_STEEL) + box(0, 0, 4.7, 4.7, 2.4, 2.8, BLUE, glow=True) +
            cylinder(0, 0, 1.6, 3.6, 6.2, STEEL) + dome(0, 0, 1.7, 6.2, GOLD) +
            cylinder(0, 0, 0.12, 7.8, 9.6, DARK) + cylinder(0, 0, 0.3, 9.6, 10.0, RED, glow=True))


def research_center():
    return (pad(3.8, CONCRETE) + cylinder(0, 0, 3.4, 0.1, 1.8, LIGHT_STEEL) + dome(0, 0, 3.0, 1.8, WHITE) +
            box(-0.6, -0.6, 1.0, 1.0, 4.2, 5.2, DARK) + cylinder(0, 0, 3.45, 1.2, 1.5, CYAN, glow=True) +
            cylinder(2.6, -2.6, 0.5, 0.1, 3.0, STEEL) + cylinder(2.6, -2.6, 0.75, 3.0, 3.3, CYAN, glow=True))


def metal_mine():
    return (pad(3.8, BROWN) + box(1.4, 1.4, 3.0, 3.0, 0.1, 2.0, DARK) +
            box(-1.8, -0.2, 0.35, 0.35, 0.1, 6.5, ORANGE) + box(0.2, -0.2, 0.35, 0.35, 0.1, 6.5, ORANGE) +
            box(-0.8, -0.2, 2.6, 0.6, 6.2, 6.8, ORANGE) + cylinder(-0.8, -0.2, 0.9, 6.8, 7.2, DARK, sides=14) +
            cylinder(-2.2, 2.2, 1.5, 0.1, 1.4, (0.55, 0.55, 0.58), r1=0.1) +
            cylinder(2.4, -2.2, 1.2, 0.1, 1.1, (0.6, 0.52, 0.45), r1=0.1))


def water_facility():
    return (pad(3.8, CONCRETE) + cylinder(-1.6, 1.4, 1.7, 0.1, 4.0, BLUE, top=LIGHT_STEEL) +
            cylinder(1.6, 1.4, 1.5, 0.1, 3.2, BLUE, top=LIGHT_STEEL) +
            cylinder(0.0, -1.8, 1.3, 0.1, 2.2, (0.4, 0.7, 1.0), top=CYAN) +
            box(0, 1.4, 3.2, 0.5, 2.4, 2.8, STEEL) + box(0, -0.2, 0.5, 2.4, 1.4, 1.8, STEEL))


def ionex_extractor():
    return (pad(3.8, DARK) + cylinder(0, 0, 2.6, 0.1, 1.2, STEEL, sides=6) +
            cylinder(0, 0, 1.2, 1.2, 7.5, VIOLET, sides=6, r1=0.05, glow=False) +
            box(-2.2, 0, 0.4, 0.4, 0.1, 3.5, DARK) + box(2.2, 0, 0.4, 0.4, 0.1, 3.5, DARK) +
            box(0, 0, 4.8, 0.4, 3.2, 3.6, DARK) + cylinder(0, 0, 0.6, 2.6, 4.4, PINK, sides=6, glow=True))


def crystal_mine():
    shapes = pad(3.8, BROWN)
    for (x, z, r, h, colour) in ((-1.2, 1.0, 0.9, 5.2, CYAN), (1.2, 1.2, 0.7, 4.0, PINK), (0.2, -0.6, 0.8, 3.2, CYAN),
                                 (-1.8, -1.6, 0.5, 2.4, PINK), (2.0, -1.5, 0.55, 2.6, (0.6, 1.0, 0.95))):
        shapes += cylinder(x, z, r, 0.1, h, colour, sides=5, r1=0.02)
    return shapes + box(2.6, 2.6, 1.6, 1.6, 0.1, 1.0, STEEL)


def fusion_reactor():
    shapes = pad(3.8, CONCRETE) + cylinder(0, 0, 3.4, 0.1, 1.0, STEEL)
    for i in range(12):
        a = 2 * math.pi * i / 12
        shapes += box(2.4 * math.cos(a), 2.4 * math.sin(a), 0.9, 0.9, 1.0, 2.4, DARK)
    return shapes + cylinder(0, 0, 1.7, 1.0, 2.0, STEEL) + dome(0, 0, 1.3, 2.0, ORANGE, glow=True) + \
        cylinder(0, 0, 2.9, 2.2, 2.5, ORANGE, glow=True, r1=2.9)


def void_reactor():
    shapes = pad(3.8, DARK)
    for (x, z) in ((-2.6, -2.6), (2.6, -2.6), (-2.6, 2.6), (2.6, 2.6)):
        shapes += box(x, z, 0.6, 0.6, 0.1, 5.0, STEEL) + cylinder(x, z, 0.4, 5.0, 5.5, VIOLET, glow=True)
    return shapes + cylinder(0, 0, 2.0, 0.1, 1.2, STEEL) + dome(0, 0, 1.9, 1.2, (0.25, 0.12, 0.45)) + \
        dome(0, 0, 1.2, 2.7, VIOLET, glow=True)


def ore_processing():
    return (pad(3.8, CONCRETE) + box(0.6, 0.6, 5.0, 4.0, 0.1, 2.6, (0.8, 0.55, 0.35), top=(0.6, 0.45, 0.35)) +
            cylinder(-1.6, 2.0, 0.5, 2.6, 6.0, DARK) + cylinder(0.2, 2.0, 0.5, 2.6, 5.2, DARK) +
            box(-2.6, -1.8, 2.0, 0.6, 0.1, 1.6, STEEL) + cylinder(-2.7, -2.7, 1.0, 0.1, 1.3, BROWN, r1=0.1) +
            box(0.6, -1.5, 4.0, 0.2, 1.0, 1.5, YELLOW, glow=True))


def robot_foundry():
    return (pad(3.8, CONCRETE) + box(0.5, 0.5, 5.2, 5.2, 0.1, 3.0, (0.45, 0.48, 0.55), top=STEEL) +
            box(-2.2, -0.4, 0.3, 4.0, 0.1, 3.05, YELLOW) + box(0.5, 0.5, 1.8, 1.8, 3.0, 3.6, DARK) +
            box(0.5, 0.5, 0.5, 0.5, 3.6, 5.6, YELLOW) + box(-0.3, 0.5, 2.0, 0.4, 5.4, 5.8, YELLOW) +
            box(-1.2, 0.5, 0.5, 0.5, 4.4, 5.6, ORANGE) + box(-1.8, -2.6, 1.2, 1.2, 0.1, 1.6, CYAN, glow=True))


def space_shipyard():
    return (pad(3.8, DARK) + box(-2.8, 0, 0.5, 6.2, 0.1, 5.0, STEEL) + box(2.8, 0, 0.5, 6.2, 0.1, 5.0, STEEL) +
            box(0, 0, 6.1, 0.5, 4.6, 5.1, STEEL) + box(0, 0, 2.2, 5.4, 1.0, 2.6, LIGHT_STEEL, top=WHITE) +
            cylinder(0, -2.8, 1.0, 1.0, 2.6, RED, sides=10) + box(0, 2.4, 3.4, 0.8, 1.2, 1.6, BLUE, glow=True))


def civilian_shipyard():
    return (pad(3.8, CONCRETE) + cylinder(0, 0, 3.2, 0.1, 0.5, (0.3, 0.32, 0.36), top=(0.85, 0.7, 0.25)) +
            cylinder(0, 0, 2.4, 0.5, 0.55, DARK) + box(0, 0, 1.4, 3.6, 0.6, 1.8, WHITE) +
            cylinder(0, -2.0, 0.7, 0.6, 1.8, GREEN, sides=10) + box(0, 0.6, 4.2, 1.0, 0.8, 1.1, WHITE) +
            box(2.9, 2.9, 1.2, 1.2, 0.1, 3.0, STEEL) + cylinder(2.9, 2.9, 0.5, 3.0, 3.3, GREEN, glow=True))


def defense_control():
    return (pad(3.8, CONCRETE) + box(0, 0, 5.6, 5.6, 0.1, 1.8, (0.45, 0.5, 0.42), top=(0.55, 0.6, 0.5)) +
            box(0, 0, 3.0, 3.0, 1.8, 3.0, (0.4, 0.45, 0.38)) + cylinder(0, 0, 0.3, 3.0, 4.6, DARK) +
            cylinder(0, 0, 2.2, 4.6, 5.6, LIGHT_STEEL, r1=0.6) + box(-2.4, -2.4, 0.8, 0.8, 1.8, 2.4, RED, glow=True))


def sentinel_tower():
    return (pad(3.0, CONCRETE) + cylinder(0, 0, 1.9, 0.1, 1.2, DARK, sides=8) +
            cylinder(0, 0, 0.9, 1.2, 8.8, STEEL, sides=8, r1=0.6) + cylinder(0, 0, 1.3, 8.8, 9.8, DARK, sides=8) +
            cylinder(0, 0, 1.1, 9.8, 10.6, CYAN, sides=8, glow=True) + cylinder(0, 0, 0.4, 10.6, 11.8, DARK, r1=0.05))


def void_barrier():
    shapes = pad(3.8, DARK)
    for x in (-2.8, 2.8):
        shapes += box(x, 0, 1.0, 1.0, 0.1, 4.4, STEEL) + cylinder(x, 0, 0.45, 4.4, 4.9, VIOLET, glow=True)
    shapes += box(0, 0, 4.6, 0.35, 0.6, 3.8, VIOLET, glow=True, top=PINK)
    return shapes + box(0, -2.4, 6.0, 0.8, 0.1, 1.0, (0.4, 0.4, 0.46))


def deep_space_array():
    return (pad(3.8, CONCRETE) + box(0, 0, 2.4, 2.4, 0.1, 1.4, STEEL) + cylinder(0, 0, 0.35, 1.4, 3.4, DARK) +
            cylinder(0, 0, 3.4, 3.4, 4.6, WHITE, r1=1.0, sides=24) + cylinder(0, 0, 0.12, 4.0, 6.4, DARK) +
            cylinder(0, 0, 0.3, 6.4, 6.8, CYAN, glow=True))


def deep_space_simulation_array():
    shapes = pad(3.8, DARK) + box(0, 0, 3.0, 3.0, 0.1, 2.6, (0.25, 0.3, 0.45), top=(0.35, 0.45, 0.7))
    for (x, z) in ((-2.6, -2.6), (2.6, -2.6), (-2.6, 2.6), (2.6, 2.6)):
        shapes += box(x, z, 1.1, 1.1, 0.1, 1.6, STEEL) + cylinder(x, z, 0.9, 1.6, 2.2, LIGHT_STEEL, r1=0.3)
    return shapes + cylinder(0, 0, 0.9, 2.6, 5.0, CYAN, sides=4, r1=0.05, glow=True) + \
        cylinder(0, 0, 1.5, 3.2, 3.4, BLUE, glow=True)


def captain_hall():
    shapes = pad(3.8, CONCRETE) + box(0, 0, 6.0, 4.4, 0.1, 0.7, LIGHT_STEEL)
    for x in (-2.2, -0.75, 0.75, 2.2):
        shapes += cylinder(x, -1.7, 0.3, 0.7, 3.4, WHITE, sides=10)
    shapes += box(0, 0.4, 5.6, 3.0, 0.7, 3.4, (0.75, 0.72, 0.68))
    shapes += box(0, 0, 6.4, 4.6, 3.4, 3.9, RED, top=(0.75, 0.22, 0.22))
    return shapes + box(0, 0, 0.2, 0.2, 3.9, 6.0, DARK) + box(0.6, 0, 1.1, 0.1, 5.2, 5.9, GOLD, glow=True)


def arena():
    shapes = pad(3.8, CONCRETE)
    for i in range(16):
        a = 2 * math.pi * i / 16
        shapes += box(3.0 * math.cos(a), 2.6 * math.sin(a), 1.3, 1.3, 0.1, 2.4 if i % 4 else 3.4,
                      (0.8, 0.55, 0.35) if i % 4 else GOLD)
    return shapes + box(0, 0, 3.4, 2.6, 0.1, 0.3, (0.85, 0.75, 0.5)) + box(0, 0, 1.6, 1.0, 0.3, 0.5, RED, glow=True)


def warehouse():
    shapes = pad(3.8, CONCRETE) + box(0.4, 0.8, 5.0, 3.4, 0.1, 2.6, (0.55, 0.6, 0.5), top=(0.65, 0.7, 0.6))
    for (x, z, h, colour) in ((-2.4, -2.4, 1.0, ORANGE), (-1.2, -2.4, 1.0, BLUE), (-2.4, -1.2, 1.0, GREEN),
                              (-2.4, -2.4, 2.0, YELLOW)):
        shapes += box(x, z, 1.0, 1.0, h - 1.0 + 0.1, h + 0.1, colour)
    return shapes + box(0.4, -0.95, 2.0, 0.1, 0.1, 1.9, DARK)


def shelter():
    shapes = pad(3.8, (0.45, 0.5, 0.42))
    for i in range(10):
        a0, a1 = math.pi * i / 10, math.pi * (i + 1) / 10
        y0, y1 = 2.6 * math.sin(a0), 2.6 * math.sin(a1)
        x0, x1 = 2.6 * math.cos(a0), 2.6 * math.cos(a1)
        normal = normalise((math.cos((a0 + a1) / 2), math.sin((a0 + a1) / 2), 0))
        shapes.append(("solid", [([(x0, y0 + 0.1, -3.0), (x1, y1 + 0.1, -3.0), (x1, y1 + 0.1, 3.0), (x0, y0 + 0.1, 3.0)],
                                  normal, (0.55, 0.62, 0.5), False)]))
    arch = [(2.6 * math.cos(math.pi * i / 10), 0.1 + 2.6 * math.sin(math.pi * i / 10), -3.0) for i in range(11)]
    shapes.append(("solid", [(arch, (0, 0, -1), (0.42, 0.48, 0.4), False)]))
    return shapes + box(0, -3.05, 1.4, 0.1, 0.1, 1.8, YELLOW, glow=True)


def logistics_center():
    shapes = pad(3.8, CONCRETE)
    for (x, z, y, colour) in ((-1.6, -1.8, 0, ORANGE), (0.2, -1.8, 0, BLUE), (-1.6, -1.8, 1.2, GREEN),
                              (-1.6, 0.4, 0, RED), (0.2, 0.4, 0, YELLOW), (0.2, 0.4, 1.2, BLUE)):
        shapes += box(x, z, 1.7, 2.1, y + 0.1, y + 1.3, colour)
    shapes += box(2.7, 2.7, 0.5, 0.5, 0.1, 6.0, YELLOW) + box(1.2, 1.2, 4.6, 0.4, 5.6, 6.0, YELLOW)
    return shapes + box(-0.6, -0.6, 0.1, 0.1, 3.8, 5.6, DARK)


KINDS = {
    "CommandCenter": ("Komuta Merkezi", "Command Centre", command_center),
    "ResearchCenter": ("Araştırma Merkezi", "Research Center", research_center),
    "MetalMine": ("Metal Madeni", "Metal Mine", metal_mine),
    "WaterFacility": ("Su Tesisi", "Water Facility", water_facility),
    "IonexExtractor": ("Ionex Çıkarıcı", "Ionex Extractor", ionex_extractor),
    "CrystalMine": ("Kristal Kesici", "Crystal Cutter", crystal_mine),
    "FusionReactor": ("Füzyon Reaktörü", "Fusion Reactor", fusion_reactor),
    "VoidReactor": ("Void Reaktörü", "Void Reactor", void_reactor),
    "OreProcessing": ("Cevher İşleme", "Ore Processing", ore_processing),
    "RobotFoundry": ("Robot Dökümhanesi", "Robot Foundry", robot_foundry),
    "SpaceShipyard": ("Uzay Tersanesi", "Space Shipyard", space_shipyard),
    "CivilianShipyard": ("Sivil Tersane", "Civilian Shipyard", civilian_shipyard),
    "DefenseControl": ("Savunma Kontrolü", "Defense Control", defense_control),
    "SentinelTower": ("Gözcü Kulesi", "Sentinel Tower", sentinel_tower),
    "VoidBarrier": ("Void Barikatı", "Void Barrier", void_barrier),
    "DeepSpaceArray": ("Derin Uzay Ağı", "Deep Space Array", deep_space_array),
    "DeepSpaceSimulationArray": ("Derin Uzay Simülasyon Dizisi", "Deep Space Simulation Array",
                                 deep_space_simulation_array),
}

# Service sites stand on free, buildable slots between the kinds.
SITES = {
    "CaptainHall": ("Kaptan Salonu", "Captain Hall", captain_hall, (15, 9)),
    "Arena": ("Arena", "Arena", arena, (17, 13)),
    "Warehouse": ("Ambar", "Warehouse", warehouse, (9, 7)),
    "Shelter": ("Sığınak", "Shelter", shelter, (7, 13)),
    "LogisticsCenter": ("Lojistik Merkezi", "Logistics Center", logistics_center, (13, 9)),
}


def ruined(shapes, seed):
    """The same shapes broken down: cut low, greyed, with rubble around."""
    rng = random.Random(seed)
    out = []
    for kind, faces in shapes:
        cut = []
        for corners, normal, colour, glow in faces:
            grey = sum(colour) / 3
            dull = tuple(0.35 * c + 0.65 * grey * 0.7 for c in colour)
            lowered = [(x, min(y, 1.4 + rng.random() * 1.2) if y > 0.2 else y, z) for x, y, z in corners]
            cut.append((lowered, normal, dull, False))
        out.append((kind, cut))
    for _ in range(9):
        x, z = rng.uniform(-3.2, 3.2), rng.uniform(-3.2, 3.2)
        size = rng.uniform(0.4, 0.9)
        out += box(x, z, size, size * rng.uniform(0.6, 1.2), 0.0, size * 0.6, (0.42, 0.4, 0.38))
    return out


def under_construction(shapes, seed):
    """The shapes half raised in bare concrete inside a scaffold, with a crane."""
    rng = random.Random(seed)
    out = []
    for kind, faces in shapes:
        cut = []
        for corners, normal, colour, glow in faces:
            raised = [(x, min(y, 2.4) if y > 0.2 else y, z) for x, y, z in corners]
            cut.append((raised, normal, (0.7, 0.68, 0.64), False))
        out.append((kind, cut))
    for x in (-3.4, 3.4):
        for z in (-3.4, 3.4):
            out += box(x, z, 0.18, 0.18, 0.0, 3.6, YELLOW)
    for y in (1.2, 2.4, 3.6):
        out += box(0, -3.4, 6.9, 0.14, y - 0.07, y + 0.07, YELLOW) + box(-3.4, 0, 0.14, 6.9, y - 0.07, y + 0.07, YELLOW)
    # A tower crane on the right-hand corner, its jib reaching over the site.
    out += box(3.0, -3.0, 0.4, 0.4, 0.0, 7.5, ORANGE) + box(0.9, -3.0, 4.6, 0.35, 7.3, 7.7, ORANGE)
    out += box(3.9, -3.0, 1.4, 0.5, 7.15, 7.85, DARK) + box(3.0, -3.0, 0.7, 0.7, 7.7, 8.3, ORANGE)
    out += box(-1.0, -3.0, 0.05, 0.05, 4.6, 7.3, DARK) + box(-1.0, -3.0, 0.8, 0.8, 4.0, 4.6, (0.5, 0.5, 0.55))
    out += box(rng.uniform(-2, 2), -3.9, 1.2, 0.4, 0.0, 0.4, (0.6, 0.35, 0.2))
    return out


def painted_rect(png_rows):
    """The painted pixels' rectangle, 0..1 from the left and bottom, as the game reads it."""
    stride = 1 + WIDTH * 4
    left, right, top, bottom = WIDTH, -1, HEIGHT, -1
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if png_rows[y * stride + 1 + x * 4 + 3] >= 128:
                left, right = min(left, x), max(right, x)
                top, bottom = min(top, y), max(bottom, y)
    return {"x": round(left / WIDTH, 4), "y": round((HEIGHT - 1 - bottom) / HEIGHT, 4),
            "width": round((right + 1 - left) / WIDTH, 4), "height": round((bottom + 1 - top) / HEIGHT, 4)}


def ground_texture(size=128):
    """Tileable dusty regolith: faint waves of whole periods across the tile, fine speckle, and
    the slot grid's lines (a tile is four slots across)."""
    rng = random.Random(7)
    waves = [(rng.randint(1, 6), rng.randint(-6, 6), rng.uniform(0, 6.28), rng.uniform(0.004, 0.012))
             for _ in range(10)]
    cell = size // 4
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            v = sum(a * math.sin(2 * math.pi * (fx * x + fy * y) / size + p) for fx, fy, p, a in waves)
            v += (rng.random() - 0.5) * 0.035
            if x % cell == 0 or y % cell == 0:
                v -= 0.035
            r, g, b = 0.42 + v, 0.36 + v * 0.9, 0.31 + v * 0.8
            row += bytes([int(max(0, min(1, c)) * 255) for c in (r, g, b)] + [255])
        rows.append(bytes(row))
    return size, b"".join(rows)


def building_files():
    kinds = {}
    folder = os.path.join(DATA, "buildings")
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), encoding="utf-8") as source:
            record = json.load(source)
        kinds[record.get("id") or name[:-5]] = record
    return kinds


def footprint_centre(slot, footprint):
    centre = (GRID - 1) / 2
    return (CELL * (slot[0] + (footprint[0] - 1) / 2 - centre), CELL * (slot[1] + (footprint[1] - 1) / 2 - centre))


def write(folder, name, canvas_or_rows):
    os.makedirs(os.path.join(DATA, folder), exist_ok=True)
    rows = canvas_or_rows.pixels() if isinstance(canvas_or_rows, Canvas) else canvas_or_rows
    write_png(os.path.join(DATA, folder, name + ".png"), WIDTH, HEIGHT, rows)
    return rows


def scene_entry(technical_id, names, slot, footprint, picture, rows, service_site):
    x, z = footprint_centre(slot, footprint)
    extent = (footprint[0] * CELL, footprint[1] * CELL)
    return {
        "technicalId": technical_id,
        "displayName": names[0],
        "displayNameEn": names[1],
        "serviceSite": service_site,
        "slot": {"x": slot[0], "y": slot[1]},
        "footprint": {"x": extent[0], "z": extent[1]},
        "position": {"x": x, "y": 0, "z": z},
        "collider": {"center": {"x": 0, "y": 2.0, "z": 0},
                     "size": {"x": extent[0] * 0.8, "y": 4.0, "z": extent[1] * 0.8}},
        "picture": picture,
        "paintedRect": painted_rect(rows),
        "fill": 0.9,
    }


def main():
    kinds = building_files()
    unshaped = sorted(set(kinds) - set(KINDS))
    if unshaped:
        raise SystemExit("no shape for the building kinds " + ", ".join(unshaped))
    entries = []
    for index, (technical_id, (turkish, english, shape)) in enumerate(KINDS.items()):
        record = kinds[technical_id]
        footprint = (record["footprint"]["x"], record["footprint"]["y"])
        slot = (record["fixedSlots"][0]["x"], record["fixedSlots"][0]["y"])
        shapes = shape()
        rows = write("ColonyIllustrations187", technical_id, draw(shapes))
        # The building screens' hero picture stands on a podium of its own, so no ground shadow.
        write("HudBuildings", technical_id, draw(shapes, shadow=False))
        write("ColonyRuins196", technical_id, draw(ruined(shapes, index)))
        write("ColonyConstruction196", technical_id, draw(under_construction(shapes, index)))
        entries.append(scene_entry(technical_id, (turkish, english), slot, footprint,
                                   "ColonyIllustrations187/" + technical_id, rows, False))
    for technical_id, (turkish, english, shape, slot) in SITES.items():
        rows = write("ColonyIllustrations187", technical_id, draw(shape()))
        entries.append(scene_entry(technical_id, (turkish, english), slot, (2, 2),
                                   "ColonyIllustrations187/" + technical_id, rows, True))
    size, ground = ground_texture()
    os.makedirs(os.path.join(DATA, "ColonyGround"), exist_ok=True)
    write_png(os.path.join(DATA, "ColonyGround", "regolith.png"), size, size, ground)

    layout = {
        "camera": {"focus": {"x": 0, "y": 0.5, "z": 1}, "cellsAcross": 4, "maximumCells": 8,
                   "panX": {"min": -30, "max": 30}, "panZ": {"min": -22, "max": 30}},
        "ground": {"picture": "ColonyGround/regolith", "size": 192, "tiles": 12},
        "buildings": entries,
    }
    with open(os.path.join(DATA, "colony_scene.json"), "w", encoding="utf-8") as out:
        json.dump(layout, out, ensure_ascii=False, indent=2)
        out.write("\n")


if __name__ == "__main__":
    main()
