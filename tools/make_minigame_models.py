#!/usr/bin/env python3
"""Writes the mini-games' models into data/MiniGames/Models/: small figures made of cubes,
cylinders and spheres, one JSON file per model.

Each part names its primitive, its placement relative to the model's root (position, Euler
rotation in degrees about x, y, z, scale) and its material, whose name starts with the colour
name of the view's palette ("Blue", "Gold", "Dark", …; "Armor" takes the palette's default).
The front of every model faces +z; the view turns the figures to face its camera.

    python3 tools/make_minigame_models.py           # writes the files
    python3 tools/make_minigame_models.py --check   # fails when a file differs
"""

import argparse
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "data" / "MiniGames" / "Models"


def part(name, shape, position, scale, material, rotation=(0, 0, 0)):
    return {
        "name": name,
        "shape": shape,
        "position": [round(v, 4) for v in position],
        "rotation": [round(v, 4) for v in rotation],
        "scale": [round(v, 4) for v in scale],
        "materials": [material],
    }


def mirrored(name, shape, x, y, z, scale, material, rotation=(0, 0, 0)):
    """The part on both sides of the model, at -x and +x."""
    return [part(name + side, shape, (sign * x, y, z), scale, material,
                 (rotation[0], sign * rotation[1], sign * rotation[2]))
            for side, sign in (("L", -1), ("R", 1))]


def orrin():
    # The Seal Protocol's commander: armoured, a visor and a rifle held forward.
    return [
        *mirrored("Leg", "cube", 0.16, 0.35, 0, (0.2, 0.7, 0.24), "Dark"),
        *mirrored("Boot", "cube", 0.16, 0.05, 0.04, (0.24, 0.12, 0.34), "Armor"),
        part("Torso", "cube", (0, 0.98, 0), (0.62, 0.62, 0.36), "Blue"),
        part("ChestPlate", "cube", (0, 1.04, 0.19), (0.42, 0.34, 0.04), "Gold Trim"),
        part("Belt", "cube", (0, 0.68, 0), (0.6, 0.08, 0.38), "Dark"),
        *mirrored("Shoulder", "sphere", 0.4, 1.24, 0, (0.3, 0.22, 0.3), "Armor"),
        *mirrored("Arm", "cylinder", 0.4, 0.96, 0.08, (0.14, 0.24, 0.14), "Silver", (20, 0, 0)),
        part("Head", "sphere", (0, 1.5, 0), (0.38, 0.4, 0.38), "Silver"),
        part("Visor", "cube", (0, 1.53, 0.17), (0.3, 0.09, 0.06), "Blue.glow"),
        part("Rifle", "cylinder", (0.2, 0.95, 0.42), (0.08, 0.3, 0.08), "Dark", (90, 0, 0)),
        part("Muzzle", "sphere", (0.2, 0.95, 0.72), (0.1, 0.1, 0.1), "Gold"),
    ]


def selvin():
    # The Unbroken's guardian: lighter, a long coat and a bright crest.
    return [
        *mirrored("Leg", "cylinder", 0.13, 0.36, 0, (0.16, 0.36, 0.16), "Dark"),
        part("Coat", "cylinder", (0, 0.82, 0), (0.56, 0.34, 0.4), "Purple"),
        part("Torso", "cube", (0, 1.08, 0), (0.5, 0.44, 0.3), "Purple"),
        part("Sash", "cube", (0, 1.0, 0.16), (0.08, 0.5, 0.03), "Gold", (0, 0, 30)),
        *mirrored("Arm", "cylinder", 0.33, 1.0, 0, (0.12, 0.26, 0.12), "Silver", (0, 0, 12)),
        *mirrored("Hand", "sphere", 0.38, 0.72, 0.02, (0.12, 0.12, 0.12), "Bone"),
        part("Head", "sphere", (0, 1.52, 0), (0.34, 0.36, 0.34), "Bone"),
        part("Hair", "sphere", (0, 1.6, -0.04), (0.36, 0.24, 0.36), "Gold"),
        *mirrored("Eye", "cube", 0.07, 1.54, 0.16, (0.05, 0.04, 0.03), "Blue"),
    ]


def robot():
    # A squad robot: a box body on short legs with one glowing eye.
    return [
        *mirrored("Leg", "cube", 0.14, 0.16, 0, (0.14, 0.32, 0.16), "Dark"),
        part("Body", "cube", (0, 0.56, 0), (0.52, 0.5, 0.4), "Silver"),
        part("Panel", "cube", (0, 0.58, 0.21), (0.3, 0.22, 0.02), "Blue"),
        part("Head", "cube", (0, 0.98, 0), (0.36, 0.3, 0.32), "Dark"),
        part("Eye", "sphere", (0, 1.0, 0.16), (0.14, 0.1, 0.06), "Blue"),
        part("Antenna", "cylinder", (0.1, 1.24, 0), (0.03, 0.1, 0.03), "Silver"),
    ]


def drone():
    # A hovering drone: a dark core, four rotor arms and a red eye.
    parts = [
        part("Core", "sphere", (0, 0.6, 0), (0.6, 0.4, 0.6), "Dark"),
        part("Eye", "sphere", (0, 0.58, 0.28), (0.18, 0.14, 0.1), "Red"),
        part("ArmX", "cube", (0, 0.66, 0), (1.3, 0.06, 0.1), "Silver", (0, 45, 0)),
        part("ArmZ", "cube", (0, 0.66, 0), (1.3, 0.06, 0.1), "Silver", (0, -45, 0)),
    ]
    for index, (x, z) in enumerate(((0.46, 0.46), (-0.46, 0.46), (0.46, -0.46), (-0.46, -0.46))):
        parts.append(part(f"Rotor{index}", "cylinder", (x, 0.7, z), (0.34, 0.02, 0.34), "Blue"))
    return parts


def turret():
    # A gun emplacement: a round base, an armoured housing and a long barrel.
    return [
        part("Base", "cylinder", (0, 0.15, 0), (1.0, 0.15, 1.0), "Dark"),
        part("Housing", "cube", (0, 0.55, 0), (0.7, 0.5, 0.7), "Armor"),
        part("Band", "cube", (0, 0.55, 0), (0.74, 0.08, 0.74), "Gold"),
        part("Barrel", "cylinder", (0, 0.62, 0.6), (0.14, 0.4, 0.14), "Silver", (90, 0, 0)),
        part("Tip", "sphere", (0, 0.62, 1.0), (0.18, 0.18, 0.18), "Red"),
    ]


def armored():
    # A heavy walker: a broad plated hull on thick legs.
    return [
        *mirrored("Leg", "cube", 0.32, 0.3, 0, (0.3, 0.6, 0.36), "Dark"),
        part("Hull", "cube", (0, 0.95, 0), (1.1, 0.7, 0.8), "Armor"),
        part("FrontPlate", "cube", (0, 0.95, 0.42), (0.9, 0.5, 0.06), "Dark"),
        *mirrored("Shoulder", "cube", 0.62, 1.2, 0, (0.3, 0.3, 0.6), "Silver"),
        part("Eye", "cube", (0, 1.12, 0.46), (0.5, 0.08, 0.04), "Red"),
    ]


def barricade():
    # A road block: a low wall between two posts, striped in warning gold.
    parts = [
        part("Wall", "cube", (0, 0.4, 0), (2.2, 0.6, 0.3), "Armor"),
        *mirrored("Post", "cube", 1.15, 0.5, 0, (0.2, 1.0, 0.4), "Dark"),
    ]
    for index in range(4):
        parts.append(part(f"Stripe{index}", "cube", (-0.75 + index * 0.5, 0.42, 0.16), (0.18, 0.5, 0.02), "Gold",
                          (0, 0, 35)))
    return parts


def creature():
    # A crawling creature: a purple body, a pale head and four legs.
    parts = [
        part("Body", "sphere", (0, 0.45, 0), (0.8, 0.5, 1.0), "Purple"),
        part("Head", "sphere", (0, 0.55, 0.5), (0.44, 0.38, 0.44), "Bone"),
        *mirrored("Eye", "sphere", 0.12, 0.62, 0.7, (0.08, 0.08, 0.06), "Red"),
        part("Spine", "cube", (0, 0.72, -0.05), (0.1, 0.14, 0.7), "Bone"),
    ]
    for side, sign in (("L", -1), ("R", 1)):
        for end, z in (("Front", 0.25), ("Back", -0.3)):
            parts.append(part(f"Leg{end}{side}", "cylinder", (sign * 0.4, 0.2, z), (0.1, 0.2, 0.1), "Dark",
                              (0, 0, sign * 30)))
    return parts


MODELS = {
    "Orrin": orrin,
    "Selvin": selvin,
    "Robot": robot,
    "Drone": drone,
    "Turret": turret,
    "Armored": armored,
    "Barricade": barricade,
    "Creature": creature,
}


def render(name):
    return json.dumps({"name": name, "parts": MODELS[name]()}, indent=2) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="fail when a written file differs")
    args = parser.parse_args()
    OUT.mkdir(parents=True, exist_ok=True)
    stale = []
    for name in MODELS:
        path = OUT / f"{name}.json"
        text = render(name)
        if args.check:
            if not path.exists() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
        else:
            path.write_text(text, encoding="utf-8")
    if stale:
        print("out of date: " + ", ".join(stale) + " (run tools/make_minigame_models.py)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
