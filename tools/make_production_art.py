#!/usr/bin/env python3
"""Draws the production screens' stand-in art and writes it under data/: the ten robot tiers
(data/Robots128/t01.png ... t10.png, 128 x 128) and the five speed-up item icons
(data/InventoryIcons/speedup-general.png, -construction, -research, -production, -repair,
128 x 128), the resource crate (InventoryIcons/resource-crate.png), the orange and purple
equipment badges that mark an equipment crate (InventoryIcons/equipment-chibi-orange.png,
-purple). Each shape is a signed distance, so edges are anti-aliased over one pixel. Run it
again after changing a shape; the PNGs are committed."""
import math
import os

from png_file import write_png

SIZE = 128
DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")


class Canvas:
    """Straight RGBA floats, rows from the top; shapes are painted over in order. `size` is the
    width; the height is the same unless given."""

    def __init__(self, size=SIZE, height=None):
        self.size = size
        self.height = height if height is not None else size
        self.rgba = [[0.0, 0.0, 0.0, 0.0] for _ in range(size * self.height)]

    def paint(self, distance, bounds, colour, alpha=1.0):
        """Covers the pixels where the signed distance (negative inside) is below zero."""
        x0, y0, x1, y1 = bounds
        for y in range(max(0, int(y0) - 2), min(self.height, int(math.ceil(y1)) + 2)):
            for x in range(max(0, int(x0) - 2), min(self.size, int(math.ceil(x1)) + 2)):
                cover = min(1.0, max(0.0, 0.5 - distance(x + 0.5, y + 0.5))) * alpha
                if cover <= 0:
                    continue
                cell = self.rgba[y * self.size + x]
                c = colour(x + 0.5, y + 0.5) if callable(colour) else colour
                keep = 1.0 - cover
                out = cover + cell[3] * keep
                for k in range(3):
                    cell[k] = (c[k] * cover + cell[k] * cell[3] * keep) / out
                cell[3] = out

    def rows(self):
        data = bytearray()
        for y in range(self.height):
            data.append(0)
            for x in range(self.size):
                r, g, b, a = self.rgba[y * self.size + x]
                data += bytes(int(round(max(0.0, min(1.0, v)) * 255)) for v in (r, g, b, a))
        return bytes(data)

    # Shapes.
    def circle(self, cx, cy, r, colour, alpha=1.0):
        self.paint(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), colour, alpha)

    def ring(self, cx, cy, r, half, colour, alpha=1.0):
        self.paint(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - half,
                   (cx - r - half, cy - r - half, cx + r + half, cy + r + half), colour, alpha)

    def box(self, x0, y0, x1, y1, colour, radius=0.0, alpha=1.0):
        cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - radius, (y1 - y0) / 2 - radius

        def distance(x, y):
            dx, dy = abs(x - cx) - hx, abs(y - cy) - hy
            return math.hypot(max(dx, 0), max(dy, 0)) + min(max(dx, dy), 0) - radius

        self.paint(distance, (x0, y0, x1, y1), colour, alpha)

    def line(self, ax, ay, bx, by, half, colour, alpha=1.0):
        def distance(x, y):
            dx, dy = bx - ax, by - ay
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
            return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) - half

        self.paint(distance, (min(ax, bx) - half, min(ay, by) - half, max(ax, bx) + half, max(ay, by) + half),
                   colour, alpha)

    def polygon(self, points, colour, alpha=1.0):
        """A convex polygon, its points in either turning order."""
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.paint(Canvas.convex_distance(points), (min(xs), min(ys), max(xs), max(ys)), colour, alpha)

    @staticmethod
    def convex_distance(points):
        n = len(points)
        area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1] for i in range(n))
        turn = 1.0 if area > 0 else -1.0
        edges = []
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            length = math.hypot(bx - ax, by - ay)
            edges.append((ax, ay, turn * (by - ay) / length, -turn * (bx - ax) / length))

        return lambda x, y: max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges)


def shade(colour, factor):
    return tuple(min(1.0, c * factor) for c in colour)


def vertical(top, bottom, y0, y1):
    """A colour running from top to bottom between the rows."""
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


# Robot tiers: a body colour, a glow colour and the parts that grow with the tier.
TIERS = [
    # body               glow
    ((0.62, 0.64, 0.68), (0.35, 0.9, 1.0)),    # 1 bare steel
    ((0.52, 0.6, 0.38), (0.7, 1.0, 0.4)),      # 2 olive
    ((0.3, 0.62, 0.62), (0.4, 1.0, 0.9)),      # 3 teal
    ((0.32, 0.48, 0.82), (0.45, 0.85, 1.0)),   # 4 blue
    ((0.38, 0.34, 0.78), (0.7, 0.6, 1.0)),     # 5 indigo
    ((0.58, 0.32, 0.78), (1.0, 0.5, 0.95)),    # 6 violet
    ((0.76, 0.24, 0.28), (1.0, 0.6, 0.3)),     # 7 crimson
    ((0.8, 0.5, 0.24), (1.0, 0.85, 0.35)),     # 8 bronze
    ((0.9, 0.72, 0.26), (1.0, 0.95, 0.6)),     # 9 gold
    ((0.9, 0.92, 0.96), (0.3, 0.95, 1.0)),     # 10 white and gold
]
GOLD = (1.0, 0.78, 0.3)
SILVER = (0.86, 0.9, 0.95)
INK = (0.07, 0.1, 0.14)


def robot(tier):
    body, glow = TIERS[tier - 1]
    dark, light = shade(body, 0.6), shade(body, 1.3)
    c = Canvas()
    cx = SIZE / 2
    # A soft glow on the floor.
    c.paint(lambda x, y: math.hypot((x - cx) / 46, (y - 114) / 8) * 8 - 8, (cx - 48, 104, cx + 48, 124), glow, 0.35)

    # Legs, or treads for the first three tiers.
    if tier <= 3:
        c.box(cx - 34, 92, cx + 34, 114, dark, radius=10)
        for i in range(5):
            c.circle(cx - 24 + 12 * i, 103, 4.5, light)
            c.circle(cx - 24 + 12 * i, 103, 2, INK)
        c.box(cx - 16, 82, cx + 16, 94, body, radius=2)
    else:
        for side in (-1, 1):
            c.box(cx + side * 13 - 7, 80, cx + side * 13 + 7, 108, dark, radius=3)
            c.box(cx + side * 13 - 10, 104, cx + side * 13 + 10, 114, body, radius=3)
            c.circle(cx + side * 13, 94, 4, light)
        if tier >= 8:
            for side in (-1, 1):
                c.polygon([(cx + side * 20, 84), (cx + side * 26, 100), (cx + side * 20, 104)], GOLD)

    # Arms; a cannon on the right from tier 5, on both from tier 8.
    thick = 7 if tier >= 3 else 5
    for side in (-1, 1):
        c.line(cx + side * 30, 46, cx + side * 36, 76, thick, dark)
        c.circle(cx + side * 36, 78, thick + 1.5, body)
        if tier >= 8 or (tier >= 5 and side == 1):
            c.box(cx + side * 36 - 5, 76, cx + side * 36 + 5, 96, INK, radius=2)
            c.circle(cx + side * 36, 96, 3.5, glow)

    # Torso with the core and the tier's chevrons.
    c.box(cx - 27, 40, cx + 27, 86, vertical(light, dark, 40, 86), radius=8)
    c.box(cx - 20, 48, cx + 20, 72, shade(body, 0.45), radius=5)
    c.circle(cx, 58, 7, glow)
    c.circle(cx, 58, 3.5, (1, 1, 1))
    marks = (tier - 1) % 5 + 1
    mark = GOLD if tier > 5 else SILVER
    for i in range(marks):
        x = cx - (marks - 1) * 4.5 + i * 9
        c.polygon([(x - 3.5, 75), (x, 71.5), (x + 3.5, 75), (x + 3.5, 78), (x, 74.5), (x - 3.5, 78)], mark)

    # Shoulders: pads from tier 4, spikes from tier 7.
    if tier >= 4:
        for side in (-1, 1):
            c.box(cx + side * 31 - 11, 36, cx + side * 31 + 11, 52, light, radius=6)
            if tier >= 7:
                c.polygon([(cx + side * 26, 37), (cx + side * 40, 22), (cx + side * 36, 40)], GOLD)

    # Neck and head: square, rounded from tier 4, a crested helm from tier 7.
    c.box(cx - 6, 32, cx + 6, 42, dark)
    if tier <= 3:
        c.box(cx - 17, 12, cx + 17, 36, body, radius=3)
    elif tier <= 6:
        c.box(cx - 18, 12, cx + 18, 36, body, radius=11)
    else:
        c.polygon([(cx - 18, 18), (cx, 8), (cx + 18, 18), (cx + 15, 36), (cx - 15, 36)], body)
        c.polygon([(cx - 3, 10), (cx, 1), (cx + 3, 10)], GOLD)
    # Eyes: two lamps on even tiers, a visor on odd ones.
    if tier % 2 == 0:
        for side in (-1, 1):
            c.circle(cx + side * 8, 24, 4.5, INK)
            c.circle(cx + side * 8, 24, 3, glow)
    else:
        c.box(cx - 13, 20, cx + 13, 28, INK, radius=3)
        c.box(cx - 11, 22, cx + 11, 26, glow, radius=2)
    # Antennas: none, one or two in turn.
    for i in range((tier - 1) % 3):
        x = cx - 10 + 20 * i if (tier - 1) % 3 == 2 else cx + 10
        c.line(x, 14, x + (4 if x > cx else -4), 3, 1.3, dark)
        c.circle(x + (4 if x > cx else -4), 3, 2.5, glow)
    return c


# Speed-up kinds: disc colour and glyph.
def stopwatch(c):
    c.ring(60, 68, 27, 6, (1, 1, 1))
    c.box(53, 27, 67, 35, (1, 1, 1), radius=2)
    c.line(60, 68, 60, 50, 3.5, (1, 1, 1))
    c.line(60, 68, 74, 76, 3.5, (1, 1, 1))
    c.circle(60, 68, 5, (1, 1, 1))


def hammer(c):
    c.line(40, 96, 74, 56, 6, (0.98, 0.9, 0.78))
    c.polygon([(58, 40), (86, 66), (96, 56), (70, 30)], (1, 1, 1))
    c.polygon([(70, 30), (80, 22), (90, 32), (80, 40)], (1, 1, 1))


def flask(c):
    c.box(54, 26, 70, 50, (1, 1, 1), radius=2)
    c.box(50, 24, 74, 30, (1, 1, 1), radius=2)
    c.polygon([(54, 48), (70, 48), (92, 96), (32, 96)], (1, 1, 1))
    c.polygon([(45, 74), (79, 74), (89, 93), (35, 93)], (0.55, 1.0, 0.75))
    c.circle(56, 84, 3.5, (1, 1, 1))
    c.circle(68, 80, 2.5, (1, 1, 1))


def gear(c):
    for i in range(8):
        a = 2 * math.pi * i / 8
        dx, dy = math.cos(a), math.sin(a)
        c.line(64 + dx * 24, 64 + dy * 24, 64 + dx * 36, 64 + dy * 36, 6.5, (1, 1, 1))
    c.circle(64, 64, 28, (1, 1, 1))
    c.circle(64, 64, 11, (0.16, 0.5, 0.3))


def wrench(c):
    c.line(38, 92, 70, 58, 7, (1, 1, 1))
    c.circle(78, 50, 17, (1, 1, 1))
    c.polygon([(80, 26), (100, 44), (86, 56), (72, 42)], (0.75, 0.22, 0.22))
    c.circle(78, 50, 6, (0.75, 0.22, 0.22))


KINDS = [
    ("general", (0.2, 0.62, 0.95), stopwatch),
    ("construction", (0.95, 0.55, 0.16), hammer),
    ("research", (0.55, 0.36, 0.92), flask),
    ("production", (0.24, 0.7, 0.42), gear),
    ("repair", (0.86, 0.3, 0.28), wrench),
]


def speedup(colour, glyph):
    c = Canvas()
    c.circle(64, 64, 60, shade(colour, 0.45))
    c.circle(64, 64, 55, vertical(shade(colour, 1.25), shade(colour, 0.75), 9, 119))
    c.ring(64, 64, 55, 1.2, (1, 1, 1), 0.35)
    glyph(c)
    # The double chevron every speed-up carries, bottom right, outlined so that it reads over
    # the glyph.
    for half, colour in ((5.2, INK), (3.0, GOLD)):
        for dx in (0, 12):
            c.line(74 + dx, 84, 85 + dx, 94, half, colour)
            c.line(85 + dx, 94, 74 + dx, 104, half, colour)
    return c


WOOD = (0.62, 0.4, 0.2)
STEEL = (0.55, 0.62, 0.7)


def crate_into(c, ox, oy, body, band, rivet):
    """A crate seen slightly from above, drawn in the 128-pixel square at (ox, oy)."""
    c.polygon([(ox + 14, oy + 40), (ox + 114, oy + 40), (ox + 100, oy + 22), (ox + 28, oy + 22)], shade(body, 1.3))
    c.box(ox + 14, oy + 40, ox + 114, oy + 112, vertical(shade(body, 1.1), shade(body, 0.7), oy + 40, oy + 112),
          radius=4)
    for y in (oy + 52, oy + 76, oy + 98):
        c.box(ox + 16, y - 1, ox + 112, y + 1, shade(body, 0.55), alpha=0.7)
    for x0 in (ox + 14, ox + 102):
        c.box(x0, oy + 40, x0 + 12, oy + 112, vertical(shade(band, 1.2), shade(band, 0.7), oy + 40, oy + 112),
              radius=2)
    c.box(ox + 14, oy + 36, ox + 114, oy + 46, shade(band, 1.05), radius=2)
    for x in (ox + 20, ox + 108):
        for y in (oy + 50, oy + 104):
            c.circle(x, y, 2.4, rivet)


def resource_crate():
    c = Canvas()
    crate_into(c, 0, 0, WOOD, STEEL, SILVER)
    # A plate on the front for the amount the card writes over it.
    c.box(46, 64, 82, 86, shade(STEEL, 0.8), radius=4)
    c.box(49, 67, 79, 83, shade(STEEL, 1.2), radius=3)
    return c


def chibi(colour):
    """A small round-headed figure in a helmet of the equipment's colour."""
    c = Canvas()
    c.circle(64, 68, 56, shade(colour, 0.4))
    c.circle(64, 68, 52, vertical(shade(colour, 1.2), shade(colour, 0.75), 16, 120))
    skin = (1.0, 0.86, 0.72)
    c.circle(64, 72, 34, skin)
    # The helmet: a dome over the upper half with a visor edge and a crest.
    c.paint(lambda x, y: max(math.hypot(x - 64, y - 66) - 38, y - 64), (24, 26, 104, 66), shade(colour, 1.1))
    c.box(24, 58, 104, 68, shade(colour, 0.7), radius=4)
    c.box(58, 18, 70, 40, shade(colour, 1.35), radius=5)
    for cx in (51, 77):
        c.circle(cx, 80, 5.5, INK)
        c.circle(cx + 1.8, 78, 1.8, (1, 1, 1))
    c.line(57, 95, 71, 95, 1.8, shade((0.7, 0.3, 0.3), 1.0))
    c.ring(64, 68, 52, 1.5, (1, 1, 1), 0.35)
    return c


def save(folder, name, canvas):
    os.makedirs(os.path.join(DATA, folder), exist_ok=True)
    write_png(os.path.join(DATA, folder, name + ".png"), canvas.size, canvas.height, canvas.rows())


if __name__ == "__main__":
    for tier in range(1, 11):
        save("Robots128", "t%02d" % tier, robot(tier))
    for name, colour, glyph in KINDS:
        save("InventoryIcons", "speedup-" + name, speedup(colour, glyph))
    save("InventoryIcons", "resource-crate", resource_crate())
    save("InventoryIcons", "equipment-chibi-orange", chibi((0.98, 0.55, 0.15)))
    save("InventoryIcons", "equipment-chibi-purple", chibi((0.62, 0.38, 0.95)))
