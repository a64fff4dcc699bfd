#!/usr/bin/env python3
"""Draws the quiz's speaker icon into assets/UI/Pictures/Speaker.png: a white loudspeaker with
two sound waves on a transparent ground, for the button that reads a question aloud. Pure
Python, like make-ui-pictures.py, whose PNG writer it uses.

    tools/pictures/make-quiz-pictures.py
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("ui_pictures",
                                               os.path.join(HERE, "make-ui-pictures.py"))
ui_pictures = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ui_pictures)

OUT = os.path.join(HERE, "..", "..", "assets", "UI", "Pictures", "Speaker.png")


def inside(x, y):
    """Whether (x, y) in a unit square (y down) is on the speaker or its waves."""
    # The box and the cone.
    if 0.14 <= x <= 0.30 and 0.38 <= y <= 0.62:
        return True
    if 0.30 <= x <= 0.52:
        half = 0.12 + (x - 0.30) / 0.22 * 0.24
        if abs(y - 0.5) <= half:
            return True
    # Two arcs round the cone's mouth.
    r = math.hypot(x - 0.50, y - 0.5)
    angle = abs(math.degrees(math.atan2(y - 0.5, x - 0.50)))
    if x > 0.55 and angle <= 50:
        for radius in (0.17, 0.31):
            if abs(r - radius) <= 0.035:
                return True
    return False


def main(size=128, samples=4):
    pixels = []
    for py in range(size):
        row = []
        for px in range(size):
            hits = sum(inside((px + (i + 0.5) / samples) / size, (py + (j + 0.5) / samples) / size)
                       for i in range(samples) for j in range(samples))
            row.append((255, 255, 255, ui_pictures.clamp(255 * hits / samples ** 2)))
        pixels.append(row)
    ui_pictures.write_png(OUT, size, size, pixels)
    print("wrote", os.path.relpath(OUT))


if __name__ == "__main__":
    main()
