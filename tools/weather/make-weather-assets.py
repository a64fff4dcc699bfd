#!/usr/bin/env python3
"""Writes the weather topic's sky pictures:

  assets/UI/TQ/Weather/<CODE>.png        a sky picture for each of the service's 20 sky codes
  assets/UI/TQ/Weather/UNKNOWN.png       a neutral one for a code the app does not know

The topic's scene and place markers come from tools/scenes/make-topic-scenes.py (its places are
the content table File/Json/TQ).

Pure Python (zlib only). The plane, assets/UI/Topics/TQ.json, is written by hand.

    tools/weather/make-weather-assets.py           write what is missing or out of date
    tools/weather/make-weather-assets.py --check   only report it against the digests the last run
                                                   recorded (sky.lock.json); exit status 1 when
                                                   anything is
"""
import argparse
import hashlib
import json
import math
import struct
import sys
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
HERE = Path(__file__).resolve().parent
LOCK = HERE / "sky.lock.json"

SIZE = 128
SKY_CODES = ["CLEAR_DAY", "CLEAR_NIGHT", "PARTLY_CLOUDY_DAY", "PARTLY_CLOUDY_NIGHT", "CLOUDY",
             "WIND", "LIGHT_HAZE", "MODERATE_HAZE", "HEAVY_HAZE", "FOG", "LIGHT_RAIN",
             "MODERATE_RAIN", "HEAVY_RAIN", "STORM_RAIN", "LIGHT_SNOW", "MODERATE_SNOW",
             "HEAVY_SNOW", "STORM_SNOW", "DUST", "SAND"]
FALLBACK = "UNKNOWN"
PICTURES = [f"UI/TQ/Weather/{code}.png" for code in SKY_CODES + [FALLBACK]]


# ---- pictures ----

def png(width, height, pixels):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        raw += bytes(pixels[y * width * 4:(y + 1) * width * 4])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


class Canvas:
    """RGBA with shapes drawn by coverage (4x4 samples a pixel), colours over what is there."""

    def __init__(self, size):
        self.size = size
        self.px = bytearray(size * size * 4)

    def shape(self, inside, colour):
        r, g, b, a = colour
        n = self.size
        for y in range(n):
            for x in range(n):
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4)
                           for i in range(4) for j in range(4))
                if not hits:
                    continue
                cover = hits / 16 * a / 255
                o = (y * n + x) * 4
                old = self.px[o:o + 4]
                out_a = cover + old[3] / 255 * (1 - cover)
                for k, c in enumerate((r, g, b)):
                    mixed = (c * cover + old[k] * old[3] / 255 * (1 - cover)) / out_a if out_a else 0
                    self.px[o + k] = int(round(mixed))
                self.px[o + 3] = int(round(out_a * 255))

    def circle(self, cx, cy, radius, colour):
        self.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2, colour)

    def bar(self, x0, y0, x1, y1, width, colour):
        def inside(x, y):
            dx, dy = x1 - x0, y1 - y0
            t = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
            return (x - x0 - t * dx) ** 2 + (y - y0 - t * dy) ** 2 <= (width / 2) ** 2
        self.shape(inside, colour)


SUN = (255, 190, 40, 255)
MOON = (250, 225, 140, 255)
CLOUD = (236, 242, 248, 255)
GREY = (150, 162, 176, 255)
DARK = (100, 112, 128, 255)
RAIN = (60, 140, 230, 255)
SNOW = (255, 255, 255, 255)
SNOW_EDGE = (120, 170, 220, 255)
HAZE = (190, 170, 120, 255)
DUST = (200, 150, 80, 255)
PALE = (196, 204, 214, 255)


def sun(c, cx, cy, r):
    for k in range(8):
        a = k * math.pi / 4
        c.bar(cx + math.cos(a) * r * 1.3, cy + math.sin(a) * r * 1.3,
              cx + math.cos(a) * r * 1.7, cy + math.sin(a) * r * 1.7, r * 0.22, SUN)
    c.circle(cx, cy, r, SUN)


def moon(c, cx, cy, r):
    c.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r and
            (x - cx - r * 0.55) ** 2 + (y - cy + r * 0.35) ** 2 > (r * 0.85) ** 2, MOON)


def cloud(c, cx, cy, s, colour):
    c.circle(cx - 22 * s, cy + 4 * s, 16 * s, colour)
    c.circle(cx + 2 * s, cy - 8 * s, 22 * s, colour)
    c.circle(cx + 24 * s, cy + 4 * s, 16 * s, colour)
    c.shape(lambda x, y: cx - 22 * s <= x <= cx + 24 * s and cy <= y <= cy + 20 * s, colour)


def drops(c, count, colour=RAIN):
    for k in range(count):
        x = 34 + k * 60 / max(1, count - 1) if count > 1 else 64
        c.bar(x + 6, 92, x - 2, 112, 5, colour)


def flakes(c, count):
    for k in range(count):
        x = 32 + k * 64 / max(1, count - 1) if count > 1 else 64
        y = 100 + (k % 2) * 10
        c.circle(x, y, 7, SNOW_EDGE)
        c.circle(x, y, 5, SNOW)


def lines(c, count, colour, y0=40):
    for k in range(count):
        y = y0 + k * 16
        c.bar(24 + (k % 2) * 10, y, 104 - (k % 2) * 10, y, 7, colour)


def specks(c, count, colour):
    for k in range(count):
        c.circle(20 + (k * 37) % 90, 24 + (k * 53) % 84, 4, colour)


def sky_picture(code):
    c = Canvas(SIZE)
    if code == "CLEAR_DAY":
        sun(c, 64, 64, 26)
    elif code == "CLEAR_NIGHT":
        moon(c, 64, 64, 34)
    elif code == "PARTLY_CLOUDY_DAY":
        sun(c, 48, 46, 20)
        cloud(c, 72, 78, 1.0, CLOUD)
    elif code == "PARTLY_CLOUDY_NIGHT":
        moon(c, 50, 44, 24)
        cloud(c, 72, 78, 1.0, CLOUD)
    elif code == "CLOUDY":
        cloud(c, 54, 52, 0.9, GREY)
        cloud(c, 70, 72, 1.1, CLOUD)
    elif code == "WIND":
        for k, (x0, x1) in enumerate(((20, 92), (32, 108), (20, 80))):
            c.bar(x0, 40 + k * 24, x1, 40 + k * 24, 8, GREY)
        c.circle(96, 34, 8, GREY)
    elif code.endswith("_HAZE"):
        level = {"LIGHT_HAZE": 1, "MODERATE_HAZE": 2, "HEAVY_HAZE": 3}[code]
        sun(c, 64, 48, 20)
        specks(c, 10 * level, HAZE)
        lines(c, level, HAZE, 84)
    elif code == "FOG":
        cloud(c, 64, 46, 0.9, GREY)
        lines(c, 3, GREY, 80)
    elif code.endswith("_RAIN"):
        n = {"LIGHT_RAIN": 1, "MODERATE_RAIN": 2, "HEAVY_RAIN": 3, "STORM_RAIN": 4}[code]
        cloud(c, 64, 54, 1.05, DARK if n >= 3 else GREY)
        drops(c, n + 1)
    elif code.endswith("_SNOW"):
        n = {"LIGHT_SNOW": 1, "MODERATE_SNOW": 2, "HEAVY_SNOW": 3, "STORM_SNOW": 4}[code]
        cloud(c, 64, 54, 1.05, DARK if n >= 3 else GREY)
        flakes(c, n + 1)
    elif code == "DUST":
        sun(c, 64, 50, 18)
        specks(c, 24, DUST)
    elif code == "SAND":
        specks(c, 40, DUST)
        lines(c, 3, DUST, 76)
    elif code == FALLBACK:
        # Says nothing about the sky: a pale cloud over three dots.
        cloud(c, 64, 50, 1.0, PALE)
        for k in range(3):
            c.circle(44 + k * 20, 100, 6, GREY)
    return png(SIZE, SIZE, c.px)


def outputs():
    return {name: sky_picture(code) for name, code in zip(PICTURES, SKY_CODES + [FALLBACK])}


def digest(data):
    return hashlib.sha256(data).hexdigest()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--full", action="store_true",
                        help="with --check: draw every picture again instead of trusting the lock")
    args = parser.parse_args()
    tool = digest(Path(__file__).read_bytes())
    if args.check and not args.full:
        # Drawing takes half a minute: the pictures are checked against the digests this tool
        # recorded when it drew them, and any change of the tool asks for a new run.
        lock = json.loads(LOCK.read_text()) if LOCK.exists() else {}
        stale = [] if lock.get("tool") == tool else ["tools/weather/sky.lock.json"]
        for name in PICTURES:
            target = ASSETS / name
            if not target.exists() or lock.get("outputs", {}).get(name) != digest(
                    target.read_bytes()):
                stale.append(f"assets/{name}")
        for p in stale:
            print(f"out of date: {p} (run tools/weather/make-weather-assets.py)", file=sys.stderr)
        return 1 if stale else 0
    files = outputs()
    stale = [p for p, c in files.items()
             if not (ASSETS / p).exists() or (ASSETS / p).read_bytes() != c]
    if args.check:
        for p in stale:
            print(f"out of date: assets/{p} (run tools/weather/make-weather-assets.py)",
                  file=sys.stderr)
        return 1 if stale else 0
    for p in stale:
        target = ASSETS / p
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(files[p])
        print(f"wrote assets/{p}")
    lock = {"tool": tool, "outputs": {p: digest(c) for p, c in files.items()}}
    LOCK.write_text(json.dumps(lock, indent=2) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
