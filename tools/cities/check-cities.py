#!/usr/bin/env python3
"""Checks, offline, that the committed city tables are what tools/cities/make-cities.sh built.

The tool needs its npm packages, so the check cannot run it; it compares instead:
  - the tables with the digests the tool recorded in tools/cities/cities.lock.json (no hand
    edits), and the tool, its package lock and GeoNames' Chinese catalogues (where installed)
    with the digests of the run that built them (a change needs a new run);
  - the tables' shape: the members of every row, coordinates that are numbers in range (China's
    inside China), each Chinese (city, district) once, no placeholder or zone rows, and a review
    row for every Chinese row in the same order;
  - assets/File/Json/CITY-SOURCES.md: every package at its version, and the figures it gives
    are those of the review file.

  tools/cities/check-cities.py        exit status 1 and one line a problem when anything is off
"""

import hashlib
import json
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
HERE = ROOT / "tools/cities"
TABLES = ROOT / "assets/File/Json"


def digest(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def where(path):
    return Path(path) if path.startswith("/") else ROOT / path


def check_digests(lock, problems):
    for name, recorded in lock["outputs"].items():
        if not where(name).exists() or digest(where(name)) != recorded:
            problems.append(f"{name} is not what the tool wrote (run tools/cities/make-cities.sh)")
    for name, recorded in lock["inputs"].items():
        path = where(name)
        if name.startswith("/") and not path.exists():
            continue  # a catalogue of a package not installed here
        if not path.exists() or digest(path) != recorded:
            problems.append(f"{name} changed since the tables were built "
                            "(run tools/cities/make-cities.sh)")


def number(row, key, low, high):
    v = row.get(key)
    return isinstance(v, (int, float)) and not isinstance(v, bool) and low <= v <= high


def check_world(rows, problems):
    for i, row in enumerate(rows):
        if sorted(row) != ["Chinandega", "English", "lat", "lng"] or not all(
                isinstance(row[k], str) and row[k] for k in ("English", "Chinandega")):
            problems.append(f"WorldCity row {i}: wants English, Chinandega, lat, lng")
        elif not (number(row, "lat", -90, 90) and number(row, "lng", -180, 180)):
            problems.append(f"WorldCity row {i} ({row['English']}): coordinates out of range")


def check_china(rows, review, problems):
    seen = set()
    for i, row in enumerate(rows):
        if sorted(row) != ["city", "district", "lat", "lng"] or not all(
                isinstance(row[k], str) and row[k] for k in ("city", "district")):
            problems.append(f"ChinaCity row {i}: wants city, district, lat, lng")
            continue
        name = row["city"] + " " + row["district"]
        # China's mainland and Hong Kong and Macau reach from the Spratlys to the Amur.
        if not (number(row, "lat", 3, 54) and number(row, "lng", 73, 136)):
            problems.append(f"ChinaCity {name}: coordinates outside China")
        if (row["city"], row["district"]) in seen:
            problems.append(f"ChinaCity {name}: listed twice")
        seen.add((row["city"], row["district"]))
        if row["district"] == "市辖区":
            problems.append(f"ChinaCity {name}: a placeholder, not a place")
    if len(review) != len(rows):
        problems.append(f"ChinaCity-matches has {len(review)} rows for {len(rows)} divisions")
    for row, r in zip(rows, review):
        if (r.get("city"), r.get("district")) != (row.get("city"), row.get("district")):
            problems.append(f"ChinaCity-matches is not in the table's order at {r.get('district')}")
            break
        if r.get("took") not in ("own", "prefecture"):
            problems.append(f"ChinaCity-matches {r.get('district')}: took must be own or prefecture")
        if re.fullmatch(r"\d{4}7\d", str(r.get("code", ""))):
            problems.append(f"ChinaCity {r['district']}: a development zone, not a division")


def check_sources(review, problems):
    text = (TABLES / "CITY-SOURCES.md").read_text(encoding="utf-8")
    for name, version in json.loads((HERE / "package.json").read_text())["dependencies"].items():
        if not re.search(rf"npm `{re.escape(name)}` \| {re.escape(version)} \|", text):
            problems.append(f"CITY-SOURCES.md does not name npm {name} {version}")
    own = sum(r["took"] == "own" for r in review)
    rest = len(review) - own
    pct = lambda n: f"{100 * n / len(review):.1f}%" if review else "0%"
    figures = (f"{len(review):,} divisions, {own:,} ({pct(own)}) at their own place, "
               f"{rest:,} ({pct(rest)}) at their")
    if figures not in " ".join(text.split()):
        problems.append(f"CITY-SOURCES.md does not give the review file's figures: {figures}")


def main():
    problems = []
    lock = json.loads((HERE / "cities.lock.json").read_text())
    check_digests(lock, problems)
    load = lambda name: json.loads((TABLES / name).read_text(encoding="utf-8"))
    check_world(load("WorldCity.json"), problems)
    china, review = load("ChinaCity.json"), load("ChinaCity-matches.json")
    check_china(china, review, problems)
    check_sources(review, problems)
    for p in problems[:50]:
        print(p)
    print(f"check-cities: {len(problems)} problems")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
