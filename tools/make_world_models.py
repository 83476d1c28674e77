#!/usr/bin/env python3
"""Writes the frontier stage's low-poly models (data/World/Frontier177/Models/*.qmodel and
data/WorldColonies205/PlayerColony.qmodel) in the game's own text mesh format.

Every model is a few boxes, prisms and cones in flat colours, built so that each reads at phone
size from the stage's camera: the nose of a ship or creature points along -z, y is up, one unit
is about a cell before the stage scales the model to its marker's size. Faces are wound outward
((b - a) x (c - a) points away from the shape), which the renderer relies on to drop the faces
turned away from the camera.

Run from the repository root: python3 tools/make_world_models.py
"""

import math
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
FRONTIER = os.path.join(ROOT, "World", "Frontier177", "Models")
COLONY = os.path.join(ROOT, "WorldColonies205")


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(a, b):
    return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


class Part:
    def __init__(self, name, parent=-1, position=(0, 0, 0), rotation=(0, 0, 0), scale=(1, 1, 1)):
        self.name = name
        self.parent = parent
        self.position = position
        self.rotation = rotation
        self.scale = scale
        self.vertices = []
        self.faces = []

    def _vertex(self, p):
        self.vertices.append(p)
        return len(self.vertices) - 1

    def _solid(self, points, faces, colour):
        """A convex solid: faces are index polygons over points, fanned into outward triangles."""
        centre = tuple(sum(p[k] for p in points) / len(points) for k in range(3))
        base = [self._vertex(p) for p in points]
        for polygon, face_colour in faces:
            colour_of = face_colour or colour
            for k in range(1, len(polygon) - 1):
                a, b, c = polygon[0], polygon[k], polygon[k + 1]
                pa, pb, pc = points[a], points[b], points[c]
                normal = cross(sub(pb, pa), sub(pc, pa))
                middle = tuple((pa[i] + pb[i] + pc[i]) / 3 for i in range(3))
                if dot(normal, sub(middle, centre)) < 0:
                    b, c = c, b
                self.faces.append((base[a], base[b], base[c], colour_of))

    def box(self, centre, size, colour, top=None):
        cx, cy, cz = centre
        hx, hy, hz = size[0] / 2, size[1] / 2, size[2] / 2
        points = [(cx + sx * hx, cy + sy * hy, cz + sz * hz) for sy in (-1, 1) for sz in (-1, 1) for sx in (-1, 1)]
        # 0..3 bottom (sz, sx), 4..7 top
        faces = [([0, 1, 3, 2], None), ([4, 5, 7, 6], top), ([0, 1, 5, 4], None), ([2, 3, 7, 6], None),
                 ([0, 2, 6, 4], None), ([1, 3, 7, 5], None)]
        self._solid(points, faces, colour)
        return self

    def prism(self, centre, radius, height, sides, colour, top=None, top_radius=None, turn=0.0):
        """An upright prism (or frustum with top_radius) standing on centre."""
        cx, cy, cz = centre
        tr = radius if top_radius is None else top_radius
        points = []
        for k in range(sides):
            a = 2 * math.pi * k / sides + turn
            points.append((cx + radius * math.cos(a), cy, cz + radius * math.sin(a)))
        for k in range(sides):
            a = 2 * math.pi * k / sides + turn
            points.append((cx + tr * math.cos(a), cy + height, cz + tr * math.sin(a)))
        faces = [(list(range(sides)), None), (list(range(sides, 2 * sides)), top)]
        for k in range(sides):
            n = (k + 1) % sides
            faces.append(([k, n, sides + n, sides + k], None))
        self._solid(points, faces, colour)
        return self

    def cone(self, centre, radius, height, sides, colour, turn=0.0, down=False):
        cx, cy, cz = centre
        points = []
        for k in range(sides):
            a = 2 * math.pi * k / sides + turn
            points.append((cx + radius * math.cos(a), cy, cz + radius * math.sin(a)))
        points.append((cx, cy - height if down else cy + height, cz))
        faces = [(list(range(sides)), None)]
        for k in range(sides):
            faces.append(([k, (k + 1) % sides, sides], None))
        self._solid(points, faces, colour)
        return self

    def crystal(self, centre, radius, height, colour, sides=5):
        """Two cones base to base: a gem standing on its tip's shadow."""
        cx, cy, cz = centre
        mid = cy + height * 0.35
        ring = [(cx + radius * math.cos(2 * math.pi * k / sides), mid, cz + radius * math.sin(2 * math.pi * k / sides))
                for k in range(sides)]
        points = ring + [(cx, cy + height, cz), (cx, cy, cz)]
        faces = []
        for k in range(sides):
            n = (k + 1) % sides
            faces.append(([k, n, sides], None))
            faces.append(([k, n, sides + 1], None))
        self._solid(points, faces, colour)
        return self

    def wedge(self, nose, length, width, height, colour, top=None):
        """A ship's hull: an arrowhead pointing along -z, its back at nose z + length."""
        nx, ny, nz = nose
        back = nz + length
        points = [(nx, ny, nz), (nx - width / 2, ny, back), (nx + width / 2, ny, back),
                  (nx, ny + height, back - length * 0.25)]
        faces = [([0, 1, 2], None), ([0, 1, 3], top), ([0, 2, 3], top), ([1, 2, 3], None)]
        self._solid(points, faces, colour)
        return self


class Model:
    def __init__(self, name):
        self.name = name
        self.parts = []

    def part(self, name, parent=-1, **kwargs):
        part = Part(name, parent, **kwargs)
        self.parts.append(part)
        return part

    def index(self, part):
        return self.parts.index(part)

    def text(self):
        out = ["quarn-model 1", "# " + self.name + ", written by tools/make_world_models.py"]

        def num(v):
            s = ("%.4f" % v).rstrip("0").rstrip(".")
            return "0" if s in ("-0", "") else s

        for part in self.parts:
            fields = [part.name, str(part.parent)] + [num(v) for v in part.position + part.rotation + part.scale]
            out.append("part " + " ".join(fields))
            for v in part.vertices:
                out.append("v " + " ".join(num(c) for c in v))
            for a, b, c, colour in part.faces:
                out.append("f %d %d %d %s" % (a, b, c, colour))
        return "\n".join(out) + "\n"


# Colours, flat and saturated enough to tell apart on the beige ground.
STONE = "8a8478"
DARK_STONE = "5e5a52"
STEEL = "9aa7b2"
DARK_STEEL = "5b6670"
GOLD = "e0b040"
ROYAL = "7050c8"
RED = "c84a3a"
TEAL = "38b0b8"
GREEN = "5aa048"
PURPLE = "8a4ab0"
LILAC = "b07ad0"
WATER = "3a88c8"
SAND = "c8b088"
WHITE = "e8ecef"
ORANGE = "e08838"
BROWN = "7a5434"


def citadel():
    m = Model("Citadel")
    p = m.part("Citadel")
    p.prism((0, 0, 0), 3.2, 0.8, 8, DARK_STONE, top=STONE, turn=math.pi / 8)
    p.prism((0, 0.8, 0), 1.3, 4.2, 6, ROYAL, top_radius=0.9)
    p.cone((0, 5.0, 0), 1.0, 1.6, 6, GOLD)
    for k in range(4):
        a = math.pi / 4 + k * math.pi / 2
        x, z = 2.4 * math.cos(a), 2.4 * math.sin(a)
        p.prism((x, 0.8, z), 0.5, 2.0, 6, STONE)
        p.cone((x, 2.8, z), 0.6, 0.8, 6, ROYAL)
    return m


def fortress():
    m = Model("Fortress")
    p = m.part("Fortress")
    for x, z, w, d in ((0, -2.5, 5.4, 0.6), (0, 2.5, 5.4, 0.6), (-2.5, 0, 0.6, 4.4), (2.5, 0, 0.6, 4.4)):
        p.box((x, 0.7, z), (w, 1.4, d), DARK_STONE, top=STONE)
    for x in (-2.5, 2.5):
        for z in (-2.5, 2.5):
            p.prism((x, 0, z), 0.6, 2.0, 6, STONE, top=RED)
    p.box((0, 1.2, 0), (2.0, 2.4, 2.0), RED, top=STONE)
    return m


def signal():
    m = Model("Signal")
    p = m.part("Signal")
    p.prism((0, 0, 0), 1.4, 0.4, 6, DARK_STEEL, top=STEEL)
    p.prism((0, 0.4, 0), 0.35, 4.5, 4, STEEL, top_radius=0.2)
    p.cone((0, 4.6, 0), 1.2, 0.7, 8, TEAL, down=True)
    p.crystal((0, 4.8, 0), 0.35, 0.9, WHITE)
    return m


NODE_COLOURS = {
    "": TEAL,
    "Archive": "4a78d0",
    "Synthesis": GREEN,
    "Extraction": ORANGE,
    "Vector": RED,
    "Fabrication": GOLD,
    "Bastion": DARK_STEEL,
    "Signal": LILAC,
}


def node(cls):
    m = Model("Node" + cls)
    p = m.part("Node")
    p.prism((0, 0, 0), 1.8, 0.5, 6, DARK_STONE, top=STONE)
    colour = NODE_COLOURS[cls]
    p.crystal((0, 0.5, 0), 0.9, 3.2, colour)
    # The class's mark: a different number of side crystals for each.
    count = list(NODE_COLOURS).index(cls)
    for k in range(count):
        a = 2 * math.pi * k / max(count, 1)
        p.crystal((1.25 * math.cos(a), 0.5, 1.25 * math.sin(a)), 0.3, 1.1, colour, sides=4)
    return m


def site():
    m = Model("Site")
    p = m.part("Site")
    p.prism((0, 0, 0), 2.4, 0.2, 8, SAND, top="d8c8a0")
    p.box((0, 1.4, 0), (0.15, 2.8, 0.15), DARK_STEEL)
    p.box((0.55, 2.4, 0), (1.0, 0.6, 0.06), GREEN)
    return m


def heavy_cannon():
    m = Model("HeavyCannon")
    p = m.part("HeavyCannon")
    p.prism((0, 0, 0), 1.8, 0.7, 8, DARK_STEEL, top=STEEL)
    p.box((0, 1.2, 0), (1.6, 1.0, 1.6), STEEL)
    p.box((0, 1.4, -1.9), (0.5, 0.5, 2.8), DARK_STEEL)
    return m


def colony_buildings(p, accent, detail):
    p.prism((0, 0, 0), 3.0, 0.3, 8, DARK_STONE, top=SAND)
    p.prism((0, 0.3, 0), 1.4, 1.4, 8 if detail else 6, WHITE, top_radius=0.6)
    p.cone((0, 1.7, 0), 0.7, 0.8, 8 if detail else 6, accent)
    p.box((-1.9, 0.8, 0.6), (1.0, 1.0, 1.2), STEEL, top=accent)
    p.box((1.8, 0.6, -0.8), (1.2, 0.6, 0.9), STEEL, top=accent)
    if detail:
        p.prism((1.2, 0.3, 1.6), 0.45, 1.8, 6, WHITE)
        p.cone((1.2, 2.1, 1.6), 0.5, 0.5, 6, accent)
        p.box((-0.4, 0.4, -2.0), (1.6, 0.2, 0.5), TEAL)


def colony():
    m = Model("Colony")
    colony_buildings(m.part("Colony"), RED, False)
    return m


def player_colony():
    m = Model("PlayerColony")
    root = m.part("PlayerColony")
    colony_buildings(m.part("LOD0", m.index(root)), GOLD, True)
    colony_buildings(m.part("LOD1", m.index(root)), GOLD, False)
    return m


def fleet():
    m = Model("Fleet")
    p = m.part("Fleet")
    p.wedge((0, 0.2, -2.5), 5.0, 3.0, 0.9, STEEL, top=WHITE)
    p.box((-1.6, 0.4, 1.8), (0.4, 0.4, 1.0), ORANGE)
    p.box((1.6, 0.4, 1.8), (0.4, 0.4, 1.0), ORANGE)
    return m


CAMP_COLOURS = {"MetalCamp": STEEL, "IonexCamp": LILAC, "WaterCamp": WATER, "CrystalCamp": TEAL}


def camp(name):
    m = Model(name)
    p = m.part(name)
    colour = CAMP_COLOURS[name]
    p.prism((0, 0, 0), 2.2, 0.25, 7, BROWN, top=SAND)
    p.prism((-0.9, 0.25, 0.5), 0.8, 1.0, 6, WHITE, top_radius=0.1)
    p.box((1.0, 0.5, 0.3), (1.0, 0.5, 1.2), BROWN)
    if name == "WaterCamp":
        p.prism((0.4, 0.25, -1.0), 0.8, 0.15, 8, colour)
    elif name == "MetalCamp":
        p.box((0.5, 0.6, -1.0), (1.0, 0.7, 0.7), colour, top=DARK_STEEL)
    else:
        p.crystal((0.5, 0.25, -1.0), 0.5, 1.6, colour)
    return m


def rock_cluster():
    m = Model("RockCluster")
    p = m.part("RockCluster")
    p.crystal((0, -0.4, 0), 0.9, 1.6, STONE, sides=5)
    p.crystal((0.9, -0.3, 0.5), 0.6, 1.0, DARK_STONE, sides=4)
    p.crystal((-0.7, -0.3, 0.6), 0.5, 0.8, STONE, sides=4)
    return m


def ridge():
    m = Model("Ridge")
    p = m.part("Ridge")
    p.prism((0, 0, 0), 2.6, 1.2, 5, DARK_STONE, top=STONE, top_radius=1.2)
    p.crystal((1.2, 0.6, 0.4), 0.8, 1.4, STONE, sides=4)
    return m


def purple_grove():
    m = Model("PurpleGrove")
    p = m.part("PurpleGrove")
    for x, z, h in ((0, 0, 2.2), (0.8, 0.5, 1.6), (-0.7, 0.6, 1.4)):
        p.box((x, h * 0.3, z), (0.15, h * 0.6, 0.15), BROWN)
        p.cone((x, h * 0.45, z), 0.55, h * 0.7, 5, PURPLE)
    return m


def purple_scrub():
    m = Model("PurpleScrub")
    p = m.part("PurpleScrub")
    p.crystal((0, -0.1, 0), 0.6, 0.7, LILAC, sides=5)
    p.crystal((0.5, -0.1, 0.3), 0.4, 0.5, PURPLE, sides=4)
    return m


def pool():
    m = Model("Pool")
    p = m.part("Pool")
    p.prism((0, -0.05, 0), 3.0, 0.12, 10, SAND, top=WATER)
    return m


def creature(name, body, colour, accent, legs, tall, shell=False):
    """Body, head and tail on pivots; legs hang from the body pivot on Leg_ parts."""
    m = Model(name)
    root = m.part(name)
    length, width, height = body
    pivot = m.part("BodyPivot", m.index(root), position=(0, tall, 0))
    body_part = pivot
    if shell:
        body_part.prism((0, -height * 0.3, 0), width * 0.75, height, 8, accent, top_radius=width * 0.35)
    else:
        body_part.box((0, 0, 0), (width, height, length), colour, top=accent)
    head = m.part("HeadPivot", m.index(pivot), position=(0, height * 0.2, -length / 2))
    head.box((0, 0, -length * 0.15), (width * 0.6, height * 0.6, length * 0.3), colour, top=accent)
    if name == "Hornback":
        head.cone((0, height * 0.3, -length * 0.2), width * 0.15, height * 0.8, 4, WHITE)
    tail = m.part("TailPivot", m.index(pivot), position=(0, 0, length / 2))
    tail.box((0, 0, length * 0.2), (width * 0.2, height * 0.25, length * 0.4), colour)
    side = ["L", "R"]
    per_side = legs // 2
    for k in range(per_side):
        z = -length * 0.35 + (length * 0.7) * (k / max(per_side - 1, 1))
        for s in (0, 1):
            x = (-1 if s == 0 else 1) * width * 0.45
            leg = m.part("Leg_%s%d" % (side[s], k + 1), m.index(pivot), position=(x, -height * 0.3, z))
            leg.box((0, -tall * 0.45, 0), (width * 0.18, tall * 0.9, width * 0.18), accent)
    return m


def models():
    out = [citadel(), fortress(), signal(), site(), heavy_cannon(), colony(), fleet(), rock_cluster(), ridge(),
           purple_grove(), purple_scrub(), pool()]
    out += [node(cls) for cls in NODE_COLOURS]
    out += [camp(name) for name in CAMP_COLOURS]
    out += [
        creature("Scuttler", (1.6, 1.4, 0.5), "a85a3a", ORANGE, 6, 0.5),
        creature("Hornback", (2.4, 1.4, 1.0), "6a7a48", GREEN, 4, 0.9),
        creature("Grazer", (2.2, 1.2, 1.0), "b8a070", SAND, 4, 1.2),
        creature("Colossal", (4.0, 2.4, 1.8), "6a4a8a", PURPLE, 4, 1.6),
        creature("ColossalTortoise", (4.0, 3.0, 1.6), "4a6a48", "7a9a58", 4, 0.9, shell=True),
    ]
    return out


def main():
    os.makedirs(FRONTIER, exist_ok=True)
    os.makedirs(COLONY, exist_ok=True)
    written = 0
    for model in models():
        with open(os.path.join(FRONTIER, model.name + ".qmodel"), "w", newline="\n") as f:
            f.write(model.text())
        written += 1
    with open(os.path.join(COLONY, "PlayerColony.qmodel"), "w", newline="\n") as f:
        f.write(player_colony().text())
    print("wrote %d models" % (written + 1))
    return 0


if __name__ == "__main__":
    sys.exit(main())
