#!/usr/bin/env python3
"""Writes src/captains/testdata/next_xp_table.inc, the captain XP of every level step.

The XP to the next level rests on a floating power: 10 x floor(level^1.6 x 10 x multiplier +
0.5 + 1e-10), in double precision and in that order. A library's pow need not be correctly
rounded, only faithful (one of the two doubles around the true power), so this tool computes
the true power to 60 digits, follows both neighbouring doubles through the remaining double
operations, and also the exact real value, and refuses to write a level where they could floor
differently. The table it writes is what the test holds the code to.

Run from the repository root; --check tells whether the file is up to date. The smallest
room found is 9 ulps (level 243, whose power is nearly an integer).
"""

import math
import os
import sys
from decimal import Decimal, getcontext
from fractions import Fraction

OUT = os.path.join("src", "captains", "testdata", "next_xp_table.inc")
MULTIPLIERS = [("Rare", 1.0), ("Epic", 1.15), ("Legendary", 1.35), ("Celestial", 1.6)]
EXPONENT = 1.6
NUDGE = 0.0000000001
# On every path the value before the floor must stay this many of its own ulps from an integer,
# so that rounding the last operations differently (or fusing them) cannot move it.
MARGIN_ULPS = 4

getcontext().prec = 60


def true_power(level):
    """level ** EXPONENT exactly, EXPONENT being the double nearest 1.6."""
    exponent = Fraction(EXPONENT)
    return Decimal(level) ** (Decimal(exponent.numerator) / Decimal(exponent.denominator))


def neighbours(exact):
    """The doubles a faithful pow may return for the exact value."""
    nearest = float(exact)
    if Decimal(nearest) == exact:
        return [nearest]
    if Decimal(nearest) < exact:
        return [nearest, math.nextafter(nearest, math.inf)]
    return [math.nextafter(nearest, -math.inf), nearest]


def doubles_path(power, multiplier):
    value = power * 10.0
    value = value * multiplier
    value = value + 0.5
    value = value + NUDGE
    return value


def next_xp(level, multiplier):
    exact = true_power(level)
    paths = [doubles_path(p, multiplier) for p in neighbours(exact)]
    real = exact * 10 * Decimal(multiplier) + Decimal("0.5") + Decimal(NUDGE)
    floors = {math.floor(v) for v in paths} | {math.floor(real)}
    if len(floors) != 1:
        raise SystemExit(f"level {level} x {multiplier}: a faithful pow floors to {sorted(floors)}")
    floored = floors.pop()
    for v in paths:
        room = min(v - floored, floored + 1 - v) / math.ulp(v)
        if room < MARGIN_ULPS:
            raise SystemExit(f"level {level} x {multiplier}: {v!r} lies {room:.1f} ulps from an integer")
    return floored * 10


def table():
    lines = ["// Written by tools/make_captain_xp_table.py; do not edit.",
             "// {category, level, XP to the next level}"]
    for index, (name, multiplier) in enumerate(MULTIPLIERS):
        for level in range(1, 300):
            lines.append(f"{{{index}, {level}, {next_xp(level, multiplier)}}},  // {name}")
    return "\n".join(lines) + "\n"


def main():
    text = table()
    if "--check" in sys.argv[1:]:
        with open(OUT, encoding="utf-8") as current:
            if current.read() != text:
                print(f"{OUT} is out of date; run {sys.argv[0]}", file=sys.stderr)
                return 1
        return 0
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="utf-8") as out:
        out.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
