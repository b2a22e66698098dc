#!/usr/bin/env python3
"""Draws the house-ad pictures (our own games, advertised between the drives) into
assets/pictures/ads/ as PNG files, with the shapes of make_pictures.py.

    python3 tools/make_ad_pictures.py            # writes assets/pictures/ads/
    python3 tools/make_ad_pictures.py --out DIR  # writes DIR/pictures/ads/ instead
    python3 tools/make_ad_pictures.py --check    # exit 1 naming each missing or stale file

The pictures carry the art only: a car on an elevated track, the panel and the stars. The
titles, taglines and the call to action are UI texts laid over them by the ad package, so
they stay sharp and readable at any window size.
"""

import math
import os
import sys

import assetgen

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from make_pictures import (  # noqa: E402
    SHADOW, WHITE, Canvas, button_base, circle, hexc, polygon, rounded_rect, segment, vertical)


def turned(points, cx, cy, degrees):
    """The points turned about (cx, cy); positive degrees lift the nose (screen y is down)."""
    a = math.radians(-degrees)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca)
            for x, y in points]


def car(c, cx, cy, s, tilt, body, stripe="#ffffff"):
    """A sports car seen from the side, facing right, centred on (cx, cy), s pixels a unit."""
    def shape(points):
        return polygon(turned([(cx + x * s, cy + y * s) for x, y in points], cx, cy, tilt))
    box = (cx - 4 * s, cy - 3 * s, cx + 4 * s, cy + 3 * s)
    shell = [(-2.3, 0.2), (-2.2, -0.45), (-1.2, -0.6), (-0.6, -1.15), (0.7, -1.15), (1.4, -0.6),
             (2.3, -0.4), (2.4, 0.2)]
    c.paint(shape([(x, y + 0.25) for x, y in shell]), SHADOW, box, soft=4)
    c.paint(shape(shell), hexc(body), box)
    c.paint(shape([(-0.45, -1.0), (0.6, -1.0), (1.15, -0.6), (-0.95, -0.6)]), hexc("#1b2a40"), box)
    c.paint(shape([(-2.2, -0.2), (2.35, -0.05), (2.35, 0.05), (-2.2, -0.08)]), hexc(stripe), box)
    c.paint(shape([(2.1, -0.35), (2.38, -0.3), (2.38, -0.18), (2.1, -0.22)]), hexc("#fff3b0"), box)
    for wx in (-1.4, 1.45):
        (x, y), = turned([(cx + wx * s, cy + 0.25 * s)], cx, cy, tilt)
        c.paint(circle(x, y, 0.46 * s), hexc("#15151b"), box)
        c.paint(circle(x, y, 0.22 * s), hexc("#c8ccd6"), box)


def track_scene(c, x0, y0, w, h, sky_top, sky_bottom, sun, hills, road, body, span=None):
    """A car leaping off a ramp between two stretches of elevated road, over a valley. The
    scene is laid out over width w; sky, hills and the far road reach on to span."""
    span = span or w
    box = (x0, y0, x0 + span, y0 + h)
    c.paint(lambda x, y: -1, vertical(hexc(sky_top), hexc(sky_bottom), y0, y0 + h), box)
    c.paint(circle(x0 + w * 0.78, y0 + h * 0.3, h * 0.09), hexc(sun, 0.9), box)
    c.paint(circle(x0 + w * 0.78, y0 + h * 0.3, h * 0.14), hexc(sun, 0.25), box, soft=6)
    for k, colour in enumerate(hills):
        base, amp, freq = 0.62 + 0.1 * k, 0.07 - 0.02 * k, 5 + 4 * k
        c.paint(lambda x, y, b=base, a=amp, f=freq, p=1.3 * k:
                (y0 + b * h + a * h * math.sin((x - x0) / span * f + p)) - y, hexc(colour), box)
    deck = y0 + h * 0.78
    # The near stretch ends in a ramp; the far one starts past the gap.
    left_end, gap_end = x0 + w * 0.42, x0 + w * 0.66
    for px in range(int(x0 + w * 0.05), int(left_end - 20), int(w * 0.11)):
        c.paint(rounded_rect(px, deck + h * 0.14, w * 0.012, h * 0.14, 3), hexc("#5a6070"), box)
    for px in range(int(gap_end + w * 0.05), int(x0 + span), int(w * 0.11)):
        c.paint(rounded_rect(px, deck + h * 0.14, w * 0.012, h * 0.14, 3), hexc("#5a6070"), box)
    c.paint(polygon([(x0 - 5, deck), (left_end - w * 0.1, deck), (left_end, deck - h * 0.08),
                     (left_end, deck + h * 0.03), (x0 - 5, deck + h * 0.03)]), hexc(road), box)
    c.paint(polygon([(gap_end, deck), (x0 + span + 5, deck), (x0 + span + 5, deck + h * 0.03),
                     (gap_end, deck + h * 0.03)]), hexc(road), box)
    c.paint(segment(x0, deck + 2, left_end - w * 0.1, deck + 2, 3), hexc("#ffd34d"), box)
    c.paint(segment(gap_end, deck + 2, x0 + span, deck + 2, 3), hexc("#ffd34d"), box)
    # The car at the top of its leap, nose up, with speed lines behind it.
    cx, cy, s = x0 + w * 0.53, y0 + h * 0.5, h * 0.055
    for k in range(4):
        y = cy - s * 0.8 + k * s * 0.55
        c.paint(segment(cx - s * 8 - k * s, y + s * 0.6, cx - s * 3.2, y, s * 0.16),
                (1, 1, 1, 0.55), box)
    car(c, cx, cy, s, 12, body)


def star(c, cx, cy, r, colour):
    points = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        rr = r if k % 2 == 0 else r * 0.45
        points.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    c.paint(polygon(points), colour, (cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2))


def full_screen(sky_top, sky_bottom, sun, hills, road, body, accent):
    """The interstitial and the video: the scene, and a panel on the right for the texts."""
    w, h = 1280, 720
    c = Canvas(w, h)
    track_scene(c, 0, 0, 760, h, sky_top, sky_bottom, sun, hills, road, body, span=w)
    c.paint(rounded_rect(990, 372, 252, 262, 28), SHADOW, (720, 100, 1260, 650), soft=6)
    c.paint(rounded_rect(990, 366, 250, 260, 26), hexc("#0d1428", 0.86), (720, 100, 1260, 640))
    c.paint(rounded_rect(990, 120, 250, 4, 2), hexc(accent), (730, 110, 1250, 130))
    # The rating under the title.
    for k in range(5):
        star(c, 890 + k * 50, 372, 19, hexc("#ffcf3d"))
    return c


def interstitial():
    return full_screen("#2a6fd6", "#ffc27a", "#fff2b0", ["#8a6bb8", "#5a4a8f"], "#3b4152",
                       "#e8362a", "#ffcf3d")


def rewarded():
    return full_screen("#0a0a2a", "#5b2c8f", "#ffb3e6", ["#2c1d5a", "#170f38"], "#2b2f45",
                       "#2ad0ff", "#c98bff")


def banner():
    w, h = 728, 90
    c = Canvas(w, h)
    c.paint(lambda x, y: -1, vertical(hexc("#ff8a3d"), hexc("#c8261e"), 0, h))
    c.paint(rounded_rect(52, 45, 42, 36, 12), hexc("#0d1428", 0.6))
    car(c, 52, 48, 13, 8, "#ffcf3d", "#c8261e")
    c.paint(rounded_rect(w - 62, 45, 48, 26, 13), hexc("#2f9a2a"))
    c.paint(polygon([(w - 72, 32), (w - 50, 45), (w - 72, 58)]), WHITE)
    return c


def native():
    w, h = 600, 400
    c = Canvas(w, h)
    track_scene(c, 0, 0, w, h - 50, "#3a8fe8", "#ffd9a8", "#fff2b0", ["#6fbf5a", "#3f9a3c"],
                "#3b4152", "#e8362a")
    c.paint(lambda x, y: -1, hexc("#0d1428", 0.92), (0, h - 50, w, h))
    return c


def icon():
    size = 256
    c = Canvas(size, size)
    c.paint(rounded_rect(128, 128, 124, 124, 48),
            vertical(hexc("#ffb347"), hexc("#d6302a"), 0, size))
    c.paint(polygon([(20, 200), (170, 200), (236, 150), (236, 214), (20, 214)]), hexc("#2b2b3a"))
    car(c, 130, 120, 26, 14, "#ffffff", "#d6302a")
    return c


def close():
    size = 96
    c = Canvas(size, size)
    c.paint(circle(48, 50, 42), SHADOW, soft=3)
    c.paint(circle(48, 48, 42), hexc("#0d1428", 0.85))
    c.paint(circle(48, 48, 42), lambda x, y: (1, 1, 1, 0.0))
    c.paint(segment(32, 32, 64, 64, 8), WHITE)
    c.paint(segment(64, 32, 32, 64, 8), WHITE)
    return c


def call_to_action():
    """The ad's green button; its words are a UI text."""
    c = Canvas(360, 96)
    button_base(c, "green")
    return c


PICTURES = {"interstitial": interstitial, "rewarded": rewarded, "banner": banner,
            "native": native, "icon": icon, "close": close, "cta": call_to_action}


def outputs():
    return {f"pictures/ads/{name}.png": build().png_bytes()
            for name, build in sorted(PICTURES.items())}


def main(argv=None):
    return assetgen.run(__doc__, outputs, argv, "make_ad_pictures.py")


if __name__ == "__main__":
    sys.exit(main())
