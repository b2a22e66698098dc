#!/usr/bin/env python3
"""Counts near-white pixels in a box of a screenshot: note_pixels.py FILE X0 Y0 X1 Y1

The box is in pixels from the top-left, X1 and Y1 left out. The front end's notes (the
frame-rate overlay, the screenshot toast) are white text on a dark panel; the sky and the
showroom around them move a little from frame to frame, so a note is told by its text.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "console"))
from png_check import read_png  # noqa: E402


def main(argv):
    path, x0, y0, x1, y1 = argv[0], *map(int, argv[1:5])
    width, height, channels, rows = read_png(path)
    count = 0
    for y in range(y0, min(y1, height)):
        row = rows[y]
        for x in range(x0, min(x1, width)):
            r, g, b = row[x * channels:x * channels + 3]
            if r > 230 and g > 230 and b > 230:
                count += 1
    print(count)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
