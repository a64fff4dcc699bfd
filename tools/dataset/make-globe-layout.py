#!/usr/bin/env python3
"""Writes the globe layout of the Quorvane targets (assets/Tracking/Quorvane.globe.json).

The 14 places of a globe are the vertices of a rhombic dodecahedron (the six face centres and
eight corners of a cube, at least 54.7 degrees apart), turned so that none is near a pole and
spun about the axis so that the set falls over land and sea. Deterministic.
    tools/dataset/make-globe-layout.py [OUTPUT]
"""
import itertools
import json
import math
import sys

DIAMETER = 0.30  # metres, the globe the targets are printed for
WIDTH = 0.08  # metres, the printed width in Quorvane.xml

# Per variant: the cube's turn about x, then about z, then the spin about the globe's axis
# (degrees), and for each vertex (in the order of vertices()) its place and heading.
VARIANTS = [
    ((0, 36, 20), [
        ("Pamir", 300), ("South Pacific west of Chile", 150), ("Saskatchewan", 90),
        ("Southern Indian Ocean", 210), ("Western Pacific", 45), ("Gulf of Guinea", 270),
        ("Sea of Okhotsk", 120), ("Ireland", 0), ("Java", 330), ("Tanzania", 60),
        ("Central Pacific", 180), ("Colombia", 240), ("Southern Ocean south of New Zealand", 15),
        ("South Atlantic near South Georgia", 105),
    ]),
    ((36, 0, 30), [
        ("Arabian Sea", 60), ("Eastern Pacific", 195), ("Sea of Okhotsk", 330),
        ("South Atlantic", 120), ("New South Wales", 0), ("North Atlantic near the Azores", 240),
        ("South China Sea", 90), ("Volga", 285), ("Southern Indian Ocean", 165),
        ("Gulf of Guinea", 30), ("Central Pacific", 225), ("Saskatchewan", 135),
        ("South Pacific", 300), ("Amazonas", 345),
    ]),
]
# Target 1 leads the first globe, target 15 the second: the listed vertex comes first.
FIRST = [7, 4]


def vertices():
    yield from [(1, 0, 0), (-1, 0, 0), (0, 1, 0), (0, -1, 0), (0, 0, 1), (0, 0, -1)]
    for p in itertools.product((1, -1), repeat=3):
        yield tuple(c / math.sqrt(3) for c in p)


def turn(v, axis, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    x, y, z = v
    if axis == "x":
        return (x, c * y - s * z, s * y + c * z)
    if axis == "y":
        return (c * x + s * z, y, -s * x + c * z)
    return (c * x - s * y, s * x + c * y, z)


def place(v):
    """Latitude and longitude of a unit vector in the globe frame (+y north, lon 0 at -z)."""
    lat = math.degrees(math.asin(max(-1.0, min(1.0, v[1]))))
    lon = math.degrees(math.atan2(v[0], -v[2]))
    return round(lat, 2), round(lon, 2)


def separation(a, b):
    def unit(lat, lon):
        p, l = math.radians(lat), math.radians(lon)
        return (math.cos(p) * math.sin(l), math.sin(p), -math.cos(p) * math.cos(l))
    u, w = unit(*a), unit(*b)
    return math.degrees(math.acos(max(-1.0, min(1.0, sum(x * y for x, y in zip(u, w))))))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/Tracking/Quorvane.globe.json"
    variants = []
    number = 1
    for ((ax, az, spin), names), first in zip(VARIANTS, FIRST):
        entries = []
        for v, (name, heading) in zip(vertices(), names):
            v = turn(turn(turn(v, "x", ax), "z", az), "y", spin)
            entries.append((name, heading, place(v)))
        entries = [entries[first]] + entries[:first] + entries[first + 1:]
        targets = []
        for name, heading, (lat, lon) in entries:
            targets.append({"name": str(number), "latitude": lat, "longitude": lon,
                            "heading": float(heading), "width": WIDTH, "place": name})
            number += 1
        for a, b in itertools.combinations(targets, 2):
            d = separation((a["latitude"], a["longitude"]), (b["latitude"], b["longitude"]))
            assert d >= 25.0, (a["name"], b["name"], d)
        variants.append({"targets": targets})
    layout = {"dataset": "Quorvane", "diameter": DIAMETER, "variants": variants}
    with open(out, "w", encoding="utf-8") as f:
        json.dump(layout, f, indent=2)
        f.write("\n")
    print("wrote", out)


if __name__ == "__main__":
    main()
