#!/usr/bin/env python3
"""Draws the constellation cards' star patterns from real star positions.

Reads the constellation figures (pairs of star positions, xplanet's arcs/constellations) and the
Bright Star Catalogue (xplanet's stars/BSC), both from Debian's xplanet package, and writes
tools/art/drawings/stars-<name>.svg for each constellation below: the figure's lines, its stars
sized by brightness, and the constellation's other stars brighter than magnitude 4.5, projected
onto the sky as seen from the Earth (north up, east to the left) on a night-blue tile.

  tools/art/make-star-drawings.py
"""

import math
import re
from pathlib import Path

ARCS = Path("/usr/share/xplanet/arcs/constellations")
STARS = Path("/usr/share/xplanet/stars/BSC")
OUT = Path(__file__).resolve().parent / "drawings"

# drawing name -> the catalogue's three-letter abbreviation
CONSTELLATIONS = {
    "ursa-major": "UMa", "ursa-minor": "UMi", "orion": "Ori", "cassiopeia": "Cas",
    "cygnus": "Cyg", "lyra": "Lyr", "aquila": "Aql", "scorpius": "Sco", "leo": "Leo",
    "crux": "Cru", "aries": "Ari", "taurus": "Tau", "gemini": "Gem", "cancer": "Cnc",
    "virgo": "Vir", "libra": "Lib", "sagittarius": "Sgr", "capricornus": "Cap",
    "aquarius": "Aqr", "pisces": "Psc", "canis-major": "CMa", "pegasus": "Peg",
}
# Figures drawn as people know them rather than as the catalogue of figures draws them: chains
# of stars by their Bayer letters (Cassiopeia's W, Lyra's harp without its outliers).
FIGURES = {
    "Cas": [["Bet", "Alp", "Gam", "Del", "Eps"]],
    "Lyr": [["Eps", "Alp", "Zet", "Bet", "Gam", "Del", "Zet"]],
}
ABBR = re.compile(r"^([A-Z][A-Za-z]{2})(\s|$)")
SIZE, MARGIN = 200, 24
FAINTEST = 4.5


def read_arcs():
    """Each figure line as ((dec, ra), (dec, ra), [abbreviations its two star names carry])."""
    lines = []
    for row in ARCS.read_text().splitlines():
        row = row.strip()
        if not row or row.startswith("#"):
            continue
        values, _, comment = row.partition("#")
        d1, r1, d2, r2 = (float(v) for v in values.split()[:4])
        names = [n.strip() for n in comment.split(",")]
        abbrs = [m.group(1) for m in (ABBR.match(n) for n in names) if m]
        lines.append(((d1, r1 * 15), (d2, r2 * 15), abbrs))
    return lines


def read_stars():
    """Every catalogue star as (dec, ra in degrees, magnitude, abbreviation or "")."""
    stars = []
    for row in STARS.read_text().splitlines():
        if not row.strip() or row.startswith("#"):
            continue
        dec, ra, mag = (float(v) for v in row.split()[:3])
        name = row.split('"')[1] if '"' in row else ""
        stars.append((dec, ra * 15, mag, name[-3:] if len(name) >= 3 else "", name[3:6]))
    return stars


def named_figure(stars, abbr):
    """The lines of a figure given as chains of Bayer letters, the brightest star of each."""
    def star(bayer):
        found = [s for s in stars if s[3] == abbr and s[4] == bayer]
        if not found:
            raise SystemExit(f"make-star-drawings: no star {bayer} {abbr}")
        best = min(found, key=lambda s: s[2])
        return (best[0], best[1])
    return [(star(a), star(b), [abbr]) for chain in FIGURES[abbr] for a, b in zip(chain, chain[1:])]


def figure(lines, abbr):
    """The lines of one figure: those naming the constellation, and the lines between stars
    known only by their proper names that join on to them."""
    key = lambda p: (round(p[0], 3), round(p[1], 3))
    chosen = [l for l in lines if abbr in l[2]]
    points = {key(p) for l in chosen for p in l[:2]}
    grown = True
    while grown:
        grown = False
        for l in lines:
            if l in chosen or l[2]:
                continue
            if key(l[0]) in points or key(l[1]) in points:
                chosen.append(l)
                points |= {key(l[0]), key(l[1])}
                grown = True
    return chosen


def unit(p):
    dec, ra = math.radians(p[0]), math.radians(p[1])
    return (math.cos(dec) * math.cos(ra), math.cos(dec) * math.sin(ra), math.sin(dec))


def projector(points):
    """Gnomonic projection about the points' centre: x east-negative (as seen from below), y north."""
    c = [sum(unit(p)[i] for p in points) for i in range(3)]
    n = math.sqrt(sum(v * v for v in c))
    c = [v / n for v in c]
    east = [-c[1], c[0], 0]
    e = math.sqrt(sum(v * v for v in east)) or 1
    east = [v / e for v in east]
    north = [c[1] * east[2] - c[2] * east[1], c[2] * east[0] - c[0] * east[2],
             c[0] * east[1] - c[1] * east[0]]

    def project(p):
        u = unit(p)
        d = sum(a * b for a, b in zip(u, c))
        return (-sum(a * b for a, b in zip(u, east)) / d, sum(a * b for a, b in zip(u, north)) / d)

    return project


def nearest_mag(p, stars):
    best, mag = 0.5, 4.0
    for s in stars:
        d = math.hypot(s[0] - p[0], (s[1] - p[1] + 180) % 360 - 180) * 1.0
        if abs(s[0] - p[0]) < best and d < best:
            best, mag = d, s[2]
    return mag


def radius(mag):
    return max(2.8, 9.0 - 1.6 * mag)


def svg(lines, stars, abbr):
    ends = [p for l in lines for p in l[:2]]
    project = projector(ends)
    flat = [project(p) for p in ends]
    x0, x1 = min(x for x, _ in flat), max(x for x, _ in flat)
    y0, y1 = min(y for _, y in flat), max(y for _, y in flat)
    k = (SIZE - 2 * MARGIN) / max(x1 - x0, y1 - y0, 1e-6)
    ox = (SIZE - (x1 - x0) * k) / 2 - x0 * k
    oy = (SIZE - (y1 - y0) * k) / 2 + y1 * k

    def xy(p):
        x, y = project(p)
        return ox + x * k, oy - y * k

    out = ['<svg xmlns="http://www.w3.org/2000/svg" width="200" height="200" viewBox="0 0 200 200">',
           '  <rect x="2" y="2" width="196" height="196" rx="28" fill="#15204a"/>']
    for l in lines:
        (ax, ay), (bx, by) = xy(l[0]), xy(l[1])
        out.append(f'  <line x1="{ax:.1f}" y1="{ay:.1f}" x2="{bx:.1f}" y2="{by:.1f}" '
                   'stroke="#7fa8ff" stroke-width="4" stroke-linecap="round" stroke-opacity="0.8"/>')
    seen = set()
    for p in ends:
        x, y = xy(p)
        if (round(x), round(y)) in seen:
            continue
        seen.add((round(x), round(y)))
        out.append(f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="{radius(nearest_mag(p, stars)):.1f}" fill="#fff6d8"/>')
    for s in stars:
        if s[3] != abbr or s[2] > FAINTEST:
            continue
        x, y = xy(s[:2])
        if not (4 < x < SIZE - 4 and 4 < y < SIZE - 4) or (round(x), round(y)) in seen:
            continue
        if any(math.hypot(x - a, y - b) < 4 for a, b in seen):
            continue
        out.append(f'  <circle cx="{x:.1f}" cy="{y:.1f}" r="{radius(s[2]) * 0.7:.1f}" fill="#c9d6ff" fill-opacity="0.75"/>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main():
    lines, stars = read_arcs(), read_stars()
    for name, abbr in CONSTELLATIONS.items():
        chosen = named_figure(stars, abbr) if abbr in FIGURES else figure(lines, abbr)
        if not chosen:
            raise SystemExit(f"make-star-drawings: no figure for {abbr}")
        (OUT / f"stars-{name}.svg").write_text(svg(chosen, stars, abbr))
        print(f"  stars-{name}.svg ({len(chosen)} lines)")


if __name__ == "__main__":
    main()
