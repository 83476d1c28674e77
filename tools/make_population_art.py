#!/usr/bin/env python3
"""Draws the population picture of the HUD's cards, two colonists in suits, one behind the other
under a dome's arc, and writes it into its cell of data/HudReferences/Status.png, the status
sheet the HUD cuts it from (98 x 89 pixels at x 410, 816 pixels above the sheet's bottom). The
rest of the sheet is left transparent: no other picture is cut from it yet. Run it again after
changing a shape; the PNG is committed."""
import math
import os

from png_file import write_png

WIDTH, HEIGHT = 512, 1024
CELL_X, CELL_BOTTOM, CELL_W, CELL_H = 410, 816, 98, 89
SAMPLES = 4  # per axis, for the edges' anti-aliasing

FRONT = (104, 214, 150)
BACK = (64, 150, 186)
VISOR = (214, 246, 255)
DOME = (120, 200, 230)


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def person(cx, top, scale, body, shapes):
    """A helmeted head over rounded shoulders, `top` the head's top, in cell pixels (y down)."""
    head = 11 * scale
    shapes.append((ellipse(cx, top + head, head, head), body))
    shapes.append((ellipse(cx + 2 * scale, top + head + scale, head * 0.62, head * 0.45), VISOR))
    shoulders_top = top + 2 * head + 3 * scale
    shapes.append((lambda x, y: y >= shoulders_top and ellipse(cx, shoulders_top + 26 * scale, 21 * scale,
                                                               26 * scale)(x, y), body))


def colour_at(x, y, shapes):
    for shape, colour in reversed(shapes):
        if shape(x, y):
            return colour
    return None


def main():
    shapes = []
    # The dome's arc behind them.
    shapes.append((lambda x, y: 40 <= math.hypot(x - 49, y - 86) <= 44 and y <= 86, DOME))
    person(34, 16, 0.9, BACK, shapes)
    person(58, 22, 1.0, FRONT, shapes)
    cell = {}
    for py in range(CELL_H):
        for px in range(CELL_W):
            r = g = b = hits = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = colour_at(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES, shapes)
                    # Only the cell's lower part holds the suits; they end at its bottom edge.
                    if colour and py < CELL_H - 2:
                        r, g, b, hits = r + colour[0], g + colour[1], b + colour[2], hits + 1
            if hits:
                cell[(px, py)] = (r // hits, g // hits, b // hits, round(255 * hits / SAMPLES ** 2))
    top = HEIGHT - CELL_BOTTOM - CELL_H
    rows = []
    for y in range(HEIGHT):
        row = bytearray([0])
        for x in range(WIDTH):
            row += bytes(cell.get((x - CELL_X, y - top), (0, 0, 0, 0)))
        rows.append(bytes(row))
    folder = os.path.join(os.path.dirname(__file__), "..", "data", "HudReferences")
    os.makedirs(folder, exist_ok=True)
    write_png(os.path.join(folder, "Status.png"), WIDTH, HEIGHT, b"".join(rows))


if __name__ == "__main__":
    main()
