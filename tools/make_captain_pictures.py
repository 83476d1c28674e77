#!/usr/bin/env python3
"""Draws the captains' pictures: a head portrait of each of the eleven catalogue captains and the
three full-body atlases of the formation previews.

Portraits go to data/CaptainPortraits/<id>.png (192 x 288): a face, hair and eyes of the captain's
own and a uniform in the rarity's colour on a dark field. The atlases go to
data/ArenaDeployment/captains-atlas-100.png, -support-100.png and -legend-100.png (1000 x 1024,
five columns of 200): each figure stands between its atlas's top and bottom rows, transparent
around it; a column whose id is no catalogue captain stays blank. Run it again after changing a
look; data/catalogues/CaptainPresentation.json names the portraits."""
import math
import os

from png_file import write_png

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")

RARITY = {"Blue": (52, 110, 196), "Purple": (128, 72, 190), "Orange": (214, 120, 40)}
# id: rarity, skin, hair colour, hair style, eye colour, face width (share of the half width)
CAPTAINS = {
    "CAP_B01": ("Blue", (236, 196, 164), (70, 42, 24), "long", (60, 110, 70), 0.92),
    "CAP_B02": ("Blue", (198, 150, 112), (30, 26, 24), "short", (70, 50, 30), 1.0),
    "CAP_B03": ("Blue", (170, 120, 86), (20, 18, 18), "spiky", (40, 30, 20), 1.04),
    "CAP_B04": ("Blue", (240, 208, 180), (200, 160, 80), "bun", (60, 120, 170), 0.9),
    "CAP_P01": ("Purple", (120, 84, 60), (16, 14, 14), "crop", (40, 30, 24), 1.02),
    "CAP_P02": ("Purple", (226, 186, 150), (150, 40, 30), "long", (50, 100, 60), 0.94),
    "CAP_P03": ("Purple", (210, 170, 130), (96, 96, 104), "short", (80, 90, 110), 1.06),
    "CAP_P04": ("Purple", (186, 136, 100), (40, 30, 60), "bun", (60, 40, 30), 0.92),
    "CAP_P05": ("Purple", (246, 214, 190), (230, 220, 200), "spiky", (70, 130, 190), 0.98),
    "CAP_O01": ("Orange", (150, 104, 72), (24, 20, 20), "long", (50, 40, 30), 0.96),
    "CAP_O02": ("Orange", (220, 176, 140), (110, 70, 40), "crop", (40, 90, 120), 1.0),
}
ATLASES = [
    ("captains-atlas-100", ["CAP_O01", "CAP_O02", "CAP_B01", "CAP_P01", "CAP_B04"], 152, 856),
    ("captains-support-100", ["CAP_B02", "CAP_B03", "CAP_P02", "CAP_P03", "CAP_P04"], 172, 850),
    ("captains-legend-100", ["CAP_L01", "CAP_L02", "CAP_L03", "CAP_L04", "CAP_P05"], 144, 880),
]


def shade(colour, factor):
    return tuple(max(0, min(255, int(round(c * factor)))) for c in colour)


def figure(look, x, y, cx, head_y, head_r, body_top, body_bottom, full):
    """The colour of one pixel of a captain drawn about (cx, head_y), or None."""
    rarity, skin, hair, style, eyes, face = look
    uniform = RARITY[rarity]
    dx, dy = x - cx, y - head_y
    rx = head_r * face
    inside_head = (dx / rx) ** 2 + (dy / head_r) ** 2 <= 1
    # Hair first: it frames the face and, for some styles, falls past it.
    if style == "long" and abs(dx) <= rx * 1.12 and -head_r * 1.05 <= dy <= head_r * 1.5 and not (
            abs(dx) < rx * 0.78 and dy > -head_r * 0.45):
        return hair
    if style == "bun" and dx * dx + (dy + head_r * 1.12) ** 2 <= (head_r * 0.42) ** 2:
        return hair
    if style == "spiky" and -head_r * 1.35 <= dy <= -head_r * 0.55 and abs(dx) <= rx and \
            (int((dx + rx) / (head_r * 0.28)) % 2 == 0 or dy > -head_r * 1.0):
        return hair
    if inside_head:
        top = {"short": -0.5, "long": -0.45, "bun": -0.55, "spiky": -0.55, "crop": -0.72}[style]
        if dy < head_r * top:
            return hair
        # Eyes, brows and mouth.
        for side in (-1, 1):
            ex, ey = cx + side * rx * 0.38, head_y - head_r * 0.05
            if ((x - ex) / (head_r * 0.13)) ** 2 + ((y - ey) / (head_r * 0.09)) ** 2 <= 1:
                return eyes
            if abs(y - (ey - head_r * 0.2)) < head_r * 0.04 and abs(x - ex) < head_r * 0.18:
                return shade(hair, 0.8)
        if abs(dy - head_r * 0.5) < head_r * 0.05 and abs(dx) < rx * 0.28:
            return shade(skin, 0.62)
        light = 1.05 - 0.18 * (dx / rx)
        return shade(skin, light)
    # Neck, then the uniform with a collar and, for the full figure, legs and boots.
    if abs(dx) < rx * 0.34 and head_y + head_r * 0.8 <= y < body_top:
        return shade(skin, 0.85)
    if body_top <= y <= body_bottom:
        t = (y - body_top) / max(1.0, body_bottom - body_top)
        half = head_r * (1.25 + (0.55 if not full else 0.25) * min(1.0, t * 2.5))
        if full and t > 0.52:
            leg = abs(abs(dx) - head_r * 0.42) < head_r * 0.36
            if not leg:
                return None
            return (28, 30, 38) if t > 0.93 else shade(uniform, 0.7)
        if abs(dx) <= half:
            if abs(dx) < head_r * 0.3 and t < 0.08:
                return (230, 230, 236)
            if abs(abs(dx) - half * 0.55) < head_r * 0.05 and t < 0.45:
                return (226, 190, 96)  # the braid of rank
            return shade(uniform, 1.08 - 0.25 * (abs(dx) / half))
    return None


def portrait(look, width=192, height=288):
    rows = bytearray()
    cx, head_y, head_r = width / 2, height * 0.38, width * 0.24
    for y in range(height):
        rows.append(0)
        for x in range(width):
            colour = figure(look, x + 0.5, y + 0.5, cx, head_y, head_r, head_y + head_r * 1.25, height, False)
            if colour is None:
                v = 1 - y / height
                colour = (int(16 + 14 * v), int(28 + 18 * v), int(42 + 24 * v))
            rows.extend((*colour, 255))
    return rows


def atlas(ids, top, bottom, width=1000, height=1024):
    column = width // 5
    pixels = [[None] * width for _ in range(height)]
    for c, captain in enumerate(ids):
        look = CAPTAINS.get(captain)
        if not look:
            continue  # no catalogue captain: the column stays blank
        tall = bottom - top
        head_r = tall * 0.075
        cx, head_y = c * column + column / 2, top + head_r
        for y in range(top, bottom + 1):
            for x in range(c * column, (c + 1) * column):
                colour = figure(look, x + 0.5, y + 0.5, cx, head_y, head_r, head_y + head_r * 1.25, bottom, True)
                if colour is not None:
                    pixels[y][x] = colour
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            colour = pixels[y][x]
            rows.extend((*colour, 255) if colour else (0, 0, 0, 0))
    return rows


def main():
    portraits = os.path.join(DATA, "CaptainPortraits")
    os.makedirs(portraits, exist_ok=True)
    for captain, look in CAPTAINS.items():
        write_png(os.path.join(portraits, captain + ".png"), 192, 288, bytes(portrait(look)))
    deployment = os.path.join(DATA, "ArenaDeployment")
    os.makedirs(deployment, exist_ok=True)
    for name, ids, top, bottom in ATLASES:
        write_png(os.path.join(deployment, name + ".png"), 1000, 1024, bytes(atlas(ids, top, bottom)))


if __name__ == "__main__":
    main()
