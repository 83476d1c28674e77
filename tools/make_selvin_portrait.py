#!/usr/bin/env python3
"""Draws the stand-in portrait of Selvin, the colony's guide, standing with her hands on her
waist, and writes it to data/Tutorial118/selvin-hands-waist.png (128 x 192, the guide card's
2/3 frame). It reuses the signed-distance shapes of make_production_art.py, so edges are
anti-aliased over one pixel. Run it again after changing a shape; the PNG is committed."""
import os

from make_production_art import DATA, Canvas, GOLD, shade, vertical
from png_file import write_png

WIDTH, HEIGHT = 128, 192
LEFT = (HEIGHT - WIDTH) // 2  # the portrait is the middle of a square canvas

SKIN = (0.86, 0.66, 0.52)
HAIR = (0.16, 0.1, 0.08)
JACKET = (0.12, 0.33, 0.42)
TROUSERS = (0.1, 0.14, 0.2)
BOOTS = (0.06, 0.07, 0.09)
GLOW = (0.45, 0.9, 1.0)


def portrait():
    c = Canvas(HEIGHT)
    x = lambda v: LEFT + v  # portrait columns to canvas columns
    # Legs and boots.
    for side in (-1, 1):
        c.box(x(64 + side * 12 - 8), 118, x(64 + side * 12 + 8), 176, TROUSERS, radius=3)
        c.box(x(64 + side * 12 - 9), 170, x(64 + side * 12 + 10), 188, BOOTS, radius=3)
    # Arms akimbo: shoulder to elbow out to the hand on the waist, drawn under the jacket's body.
    for side in (-1, 1):
        shoulder, elbow, hand = (x(64 + side * 22), 66), (x(64 + side * 40), 96), (x(64 + side * 21), 112)
        c.line(*shoulder, *elbow, 6.5, shade(JACKET, 0.85))
        c.line(*elbow, *hand, 6, shade(JACKET, 0.85))
        c.circle(*hand, 5.5, SKIN)
    # Jacket: torso narrowing to the waist, a belt, a collar and a gold rank bar.
    c.polygon([(x(40), 62), (x(88), 62), (x(82), 118), (x(46), 118)], vertical(JACKET, shade(JACKET, 0.7), 62, 118))
    c.box(x(45), 108, x(83), 116, (0.08, 0.09, 0.1), radius=1)
    c.box(x(60), 109, x(68), 115, GOLD, radius=1)
    c.polygon([(x(54), 60), (x(74), 60), (x(64), 76)], shade(JACKET, 1.35))
    c.box(x(72), 76, x(82), 80, GOLD, radius=1)
    c.line(x(64), 76, x(64), 106, 0.8, shade(JACKET, 0.6))
    # Neck, head, hair and a headset with its glowing microphone.
    c.box(x(58), 48, x(70), 64, shade(SKIN, 0.9), radius=3)
    c.circle(x(52), 30, 15, HAIR)
    c.circle(x(76), 30, 15, HAIR)
    c.box(x(44), 22, x(84), 52, HAIR, radius=12)
    c.circle(x(64), 36, 16, SKIN)
    c.box(x(47), 16, x(81), 30, HAIR, radius=10)
    for eye in (57, 71):
        c.circle(x(eye), 38, 1.8, (0.1, 0.08, 0.08))
    c.line(x(60), 45, x(68), 45, 0.9, (0.62, 0.3, 0.28))
    c.box(x(47), 12, x(81), 16, (0.2, 0.22, 0.26), radius=2)
    c.circle(x(45), 36, 4, (0.2, 0.22, 0.26))
    c.line(x(45), 38, x(56), 47, 1.1, (0.2, 0.22, 0.26))
    c.circle(x(57), 47, 2, GLOW)
    return c


def save(canvas):
    rows = canvas.rows()
    stride = HEIGHT * 4 + 1
    cropped = bytearray()
    for y in range(HEIGHT):
        row = rows[y * stride + 1:(y + 1) * stride]
        cropped.append(0)
        cropped += row[LEFT * 4:(LEFT + WIDTH) * 4]
    folder = os.path.join(DATA, "Tutorial118")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "selvin-hands-waist.png"), WIDTH, HEIGHT, bytes(cropped))


if __name__ == "__main__":
    save(portrait())
