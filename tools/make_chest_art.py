#!/usr/bin/env python3
"""Draws the daily score chests and writes them to data/LumoraUI/Chests.png: one 256 x 128 PNG
whose left half is the plain chest (the 20 to 80 point chests) and whose right half the gold one
(the 100 point chest), the halves the HUD cuts the sheet into. A chest is a banded box with a
raised lid, a rim and a lock plate, so that the five chests of the quests sheet and the chest
sheet's portrait read as chests at any size. Run it again after changing a shape; the PNG is
committed."""
import os

from png_file import write_png

HALF = 128
WIDTH = 2 * HALF
HEIGHT = 128
SAMPLES = 3  # per axis, for the edges' anti-aliasing

PLAIN = {
    "body": (62, 88, 112),
    "lid": (84, 116, 146),
    "shine": (120, 156, 186),
    "band": (168, 188, 204),
    "lock": (214, 224, 232),
    "hole": (28, 36, 46),
}
GOLD = {
    "body": (140, 88, 26),
    "lid": (184, 124, 36),
    "shine": (226, 170, 70),
    "band": (248, 204, 92),
    "lock": (255, 236, 160),
    "hole": (60, 36, 10),
}


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def chest(colours):
    """(polygon, rgb, alpha) from back to front, in the 128 x 128 box of one half."""
    lid = [(14, 60), (14, 44), (26, 28), (102, 28), (114, 44), (114, 60)]
    faces = [
        (rect(12, 110, 116, 118), (0, 0, 0), 0.35),  # the shadow under it
        (rect(14, 58, 114, 112), colours["body"], 1.0),
        (lid, colours["lid"], 1.0),
        ([(22, 42), (30, 32), (98, 32), (106, 42)], colours["shine"], 1.0),
        (rect(10, 56, 118, 64), colours["band"], 1.0),  # the rim between lid and body
        (rect(30, 28, 38, 112), colours["band"], 1.0),
        (rect(90, 28, 98, 112), colours["band"], 1.0),
        (rect(14, 104, 114, 112), colours["band"], 1.0),
        (rect(54, 52, 74, 80), colours["lock"], 1.0),
        ([(61, 60), (67, 60), (67, 66), (65, 66), (66, 74), (62, 74), (63, 66), (61, 66)], colours["hole"], 1.0),
    ]
    return faces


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


def render(halves):
    """halves: the faces of the left and the right half; returns the PNG rows."""
    boxes = []
    for faces in halves:
        boxes.append([(polygon, colour, alpha, min(p[0] for p in polygon), max(p[0] for p in polygon),
                       min(p[1] for p in polygon), max(p[1] for p in polygon)) for polygon, colour, alpha in faces])
    rows = []
    step = 1.0 / SAMPLES
    n = SAMPLES * SAMPLES
    for py in range(HEIGHT):
        row = bytearray([0])
        for px in range(WIDTH):
            faces = boxes[px // HALF]
            lx = px % HALF
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = lx + (sx + 0.5) * step
                    y = py + (sy + 0.5) * step
                    for polygon, colour, alpha, x0, x1, y0, y1 in reversed(faces):
                        if x0 <= x <= x1 and y0 <= y <= y1 and inside(polygon, x, y):
                            r += colour[0] * alpha
                            g += colour[1] * alpha
                            b += colour[2] * alpha
                            a += alpha
                            break
            if a:
                row += bytes([int(r / a), int(g / a), int(b / a), int(round(255 * a / n))])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "LumoraUI")
    os.makedirs(root, exist_ok=True)
    write_png(os.path.join(root, "Chests.png"), WIDTH, HEIGHT, render([chest(PLAIN), chest(GOLD)]))


if __name__ == "__main__":
    main()
