#!/usr/bin/env python3
"""Draws the menu's pictures into assets/UI/Pictures: the three globe styles the chooser offers
(the main menu shows the first). Pure Python (zlib only), so it runs anywhere the build does.

    tools/pictures/make-ui-pictures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "UI", "Pictures")


def write_png(path, width, height, pixels):
    """pixels: rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((r, g, b, a))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def clamp(v):
    return max(0, min(255, int(round(v))))


def land(lon, lat):
    """A made-up but earth-like land mask from a few smooth waves: > 0 is land."""
    v = (math.sin(lon * 1.7 + 0.6) * math.cos(lat * 2.3 - 0.4)
         + 0.6 * math.sin(lon * 3.1 - lat * 1.9 + 1.3)
         + 0.35 * math.cos(lon * 5.3 + lat * 4.1)
         + 0.2 * math.sin(lon * 9.7 - lat * 7.3 + 0.5))
    return v - 0.45 - 0.5 * (abs(lat) > 1.25)


def globe(size, ocean_light, ocean_dark, land_colour, grid, glow):
    pixels = []
    r = size / 2 - 2
    tilt = math.radians(23.4)
    light = (-0.5, 0.55, 0.67)
    for y in range(size):
        row = []
        for x in range(size):
            # 2x2 samples smooth the rim.
            acc = [0.0, 0.0, 0.0, 0.0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                px = (x + sx - size / 2) / r
                py = (size / 2 - (y + sy)) / r
                d = px * px + py * py
                if d > 1:
                    continue
                pz = math.sqrt(1 - d)
                # Undo the axis tilt, then read longitude and latitude.
                qx = px * math.cos(tilt) + py * math.sin(tilt)
                qy = -px * math.sin(tilt) + py * math.cos(tilt)
                lat = math.asin(max(-1, min(1, qy)))
                lon = math.atan2(qx, pz) + 0.8
                shade = max(0.0, px * light[0] + py * light[1] + pz * light[2])
                base = mix(ocean_dark, ocean_light, 0.35 + 0.65 * shade)
                if land(lon, lat) > 0:
                    base = mix(mix(land_colour, (0, 0, 0), 0.35), land_colour, 0.4 + 0.6 * shade)
                gl = min(abs(math.sin(lat * 6)) / math.cos(lat) * 6, abs(math.sin(lon * 6)) * 6)
                if gl < 0.18:
                    base = mix(base, grid, 0.35)
                # A soft highlight and a darker rim.
                shine = max(0.0, shade) ** 24
                base = mix(base, (255, 255, 255), 0.35 * shine)
                base = mix(base, glow, 0.25 * (1 - pz) ** 3)
                for i in range(3):
                    acc[i] += base[i]
                acc[3] += 255
            n = 4
            row.append((clamp(acc[0] / n), clamp(acc[1] / n), clamp(acc[2] / n), clamp(acc[3] / n))
                       if acc[3] else (0, 0, 0, 0))
        pixels.append(row)
    return pixels


def main():
    os.makedirs(OUT, exist_ok=True)
    styles = {
        "Globe0": ((90, 170, 230), (18, 62, 120), (125, 190, 90), (235, 245, 255), (140, 200, 255)),
        "Globe1": ((232, 205, 150), (150, 110, 60), (130, 80, 40), (90, 60, 30), (255, 230, 180)),
        "Globe2": ((48, 70, 140), (10, 16, 48), (242, 193, 78), (120, 140, 220), (90, 120, 255)),
    }
    for name, (light, dark, land_c, grid, glow) in styles.items():
        write_png(os.path.join(OUT, name + ".png"), 256, 256, globe(256, light, dark, land_c, grid, glow))


if __name__ == "__main__":
    main()
