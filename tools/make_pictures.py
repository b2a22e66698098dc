#!/usr/bin/env python3
"""Draws the game's UI pictures (buttons with icons, panels, bars, cards, dials) into
assets/pictures/ as PNG files, with the standard library only.

Shapes are signed distance functions; each pixel's coverage comes from its distance to the
edge, which gives smooth edges without supersampling. Pictures that stretch to many sizes
(panels, bars) are drawn small and listed in borders.json with the width of the border
that must not stretch, so the renderer can draw them nine-sliced.

    python3 tools/make_pictures.py            # writes assets/pictures/
    python3 tools/make_pictures.py --out DIR  # writes DIR/pictures/ instead
    python3 tools/make_pictures.py --check    # exit 1 naming each missing or stale file
"""

import json
import math
import struct
import sys

import assetgen
import zlib

# ----------------------------------------------------------------------------- canvas


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]

    TILE = 8

    def paint(self, sdf, colour, box=None, soft=1.0, exact=True):
        """Blends colour over every pixel inside sdf (negative inside). colour is an RGBA
        tuple or a function of (x, y) giving one. With an exact sdf (one that never says a
        point is farther from the shape than it is), tiles far outside are skipped."""
        x0, y0, x1, y1 = box if box else (0, 0, self.w, self.h)
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(math.ceil(x1))), min(self.h, int(math.ceil(y1)))
        t = self.TILE
        reach = t * 0.7072 + soft
        for ty in range(y0, y1, t):
            for tx in range(x0, x1, t):
                if exact and sdf(tx + t / 2, ty + t / 2) > reach:
                    continue
                self._paint_tile(sdf, colour, tx, ty, min(tx + t, x1), min(ty + t, y1), soft)

    def _paint_tile(self, sdf, colour, x0, y0, x1, y1, soft):
        fn = callable(colour)
        for y in range(y0, y1):
            row = y * self.w
            for x in range(x0, x1):
                d = sdf(x + 0.5, y + 0.5)
                cover = 0.5 - d / soft
                if cover <= 0:
                    continue
                if cover > 1:
                    cover = 1.0
                c = colour(x + 0.5, y + 0.5) if fn else colour
                a = c[3] * cover
                p = self.px[row + x]
                out_a = a + p[3] * (1 - a)
                if out_a <= 0:
                    continue
                for i in range(3):
                    p[i] = (c[i] * a + p[i] * p[3] * (1 - a)) / out_a
                p[3] = out_a

    def png_bytes(self):
        raw = bytearray()
        for y in range(self.h):
            raw.append(0)
            for x in range(self.w):
                p = self.px[y * self.w + x]
                raw.extend(max(0, min(255, int(round(v * 255)))) for v in p)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        png = b"\x89PNG\r\n\x1a\n"
        png += chunk(b"IHDR", struct.pack(">IIBBBBB", self.w, self.h, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        png += chunk(b"IEND", b"")
        return png


# ------------------------------------------------------------------------- shapes (sdf)


def rounded_rect(cx, cy, hw, hh, r):
    def f(x, y):
        qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    return f


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, thickness):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - thickness / 2


def arc(cx, cy, r, thickness, start, end):
    """A ring from angle start to end (degrees, 0 right, counter-clockwise on screen)."""
    def f(x, y):
        a = math.degrees(math.atan2(-(y - cy), x - cx)) % 360
        s, e = start % 360, end % 360
        inside = (s <= a <= e) if s <= e else (a >= s or a <= e)
        if inside:
            return abs(math.hypot(x - cx, y - cy) - r) - thickness / 2
        best = 1e9
        for t in (s, e):
            ex = cx + r * math.cos(math.radians(t))
            ey = cy - r * math.sin(math.radians(t))
            best = min(best, math.hypot(x - ex, y - ey) - thickness / 2)
        return best
    return f


def polygon(points):
    n = len(points)

    def f(x, y):
        d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
        s = 1
        j = n - 1
        for i in range(n):
            ax, ay = points[i]
            bx, by = points[j]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            dx, dy = wx - ex * t, wy - ey * t
            d = min(d, dx * dx + dy * dy)
            c1, c2, c3 = y >= ay, y < by, ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)
    return f


def segment(ax, ay, bx, by, thickness):
    def f(x, y):
        ex, ey = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * ex + (y - ay) * ey) / (ex * ex + ey * ey)))
        return math.hypot(x - ax - ex * t, y - ay - ey * t) - thickness / 2
    return f


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def subtract(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def offset(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


# ------------------------------------------------------------------------------ colours


def hexc(h, a=1.0):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255, int(h[2:4], 16) / 255, int(h[4:6], 16) / 255, a)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(4))


def vertical(top, bottom, y0, y1):
    return lambda x, y: mix(top, bottom, max(0.0, min(1.0, (y - y0) / max(1, y1 - y0))))


WHITE = (1, 1, 1, 1)
SHADOW = (0, 0, 0, 0.35)

# Button colours: (light top, dark bottom, border).
PALETTE = {
    "green": ("#7be05a", "#2f9a2a", "#1d5e1a"),
    "blue": ("#5ab8ff", "#2468d8", "#173f86"),
    "orange": ("#ffc04d", "#f07818", "#97430b"),
    "red": ("#ff7a6b", "#d6302a", "#801a17"),
    "purple": ("#c98bff", "#7a3ad6", "#46207f"),
    "gold": ("#ffe26a", "#e8a317", "#8a5b08"),
    "teal": ("#5fe3d4", "#1a9c9a", "#0f5d5c"),
    "grey": ("#a9b4c6", "#5b6678", "#353c47"),
    "dark": ("#3a4660", "#1c2438", "#0d1220"),
}


def button_base(c, colour, radius_share=0.3, round_shape=False):
    light, dark, border = (hexc(v) for v in PALETTE[colour])
    w, h = c.w, c.h
    inset = 3
    r = (min(w, h) / 2 - inset) if round_shape else min(w, h) * radius_share
    hw, hh = w / 2 - inset, h / 2 - inset - 2
    cx, cy = w / 2, h / 2 - 2
    c.paint(rounded_rect(cx, cy + 4, hw, hh, r), SHADOW, soft=3)
    c.paint(rounded_rect(cx, cy, hw, hh, r), border)
    c.paint(rounded_rect(cx, cy, hw - 3, hh - 3, r - 3), vertical(light, dark, cy - hh, cy + hh))
    # A gloss over the upper half.
    gloss = rounded_rect(cx, cy - hh * 0.45, hw - 8, hh * 0.45, max(2, r - 8))
    c.paint(gloss, vertical((1, 1, 1, 0.35), (1, 1, 1, 0.05), cy - hh, cy))
    return cx, cy, hh


def icon_box(c, wide):
    """Centre and half size of the icon area: the whole button, or its left end."""
    cx, cy, s = c.w / 2, c.h / 2 - 2, min(c.w, c.h) * 0.3
    if wide:
        cx = c.h * 0.42
        s = c.h * 0.2
    return cx, cy, s


def draw_icon(c, name, cx, cy, s, colour=WHITE):
    """Draws a white pictogram of half size s around (cx, cy)."""
    shade = (0, 0, 0, 0.25)
    shapes = icon_shapes(name, cx, cy, s)
    for f in shapes:
        c.paint(offset(f, 0, max(1.5, s * 0.06)), shade)
    for f in shapes:
        c.paint(f, colour)


def icon_shapes(name, cx, cy, s):
    t = s * 0.22  # stroke
    if name == "play":
        return [polygon([(cx - s * 0.6, cy - s * 0.85), (cx + s * 0.85, cy),
                         (cx - s * 0.6, cy + s * 0.85)])]
    if name == "pause":
        return [rounded_rect(cx - s * 0.4, cy, s * 0.2, s * 0.8, s * 0.08),
                rounded_rect(cx + s * 0.4, cy, s * 0.2, s * 0.8, s * 0.08)]
    if name == "home":
        roof = polygon([(cx - s, cy - s * 0.05), (cx, cy - s * 0.95), (cx + s, cy - s * 0.05)])
        body = subtract(rounded_rect(cx, cy + s * 0.4, s * 0.62, s * 0.5, s * 0.06),
                        rounded_rect(cx, cy + s * 0.6, s * 0.18, s * 0.32, s * 0.04))
        return [roof, body]
    if name == "restart":
        head = polygon([(cx + s * 0.45, cy - s * 1.0), (cx + s * 1.05, cy - s * 0.35),
                        (cx + s * 0.25, cy - s * 0.2)])
        return [arc(cx, cy, s * 0.72, t, 60, 380 - 30), head]
    if name == "next":
        return [polygon([(cx - s * 0.9, cy - s * 0.75), (cx, cy), (cx - s * 0.9, cy + s * 0.75)]),
                polygon([(cx - s * 0.05, cy - s * 0.75), (cx + s * 0.85, cy),
                         (cx - s * 0.05, cy + s * 0.75)])]
    if name == "settings":
        gear = [circle(cx, cy, s * 0.68)]
        for k in range(8):
            a = math.radians(k * 45)
            gear.append(circle(cx + math.cos(a) * s * 0.78, cy + math.sin(a) * s * 0.78, s * 0.2))
        return [subtract(union(*gear), circle(cx, cy, s * 0.3))]
    if name in ("arrow_left", "back"):
        return [segment(cx + s * 0.35, cy - s * 0.7, cx - s * 0.4, cy, t * 1.3),
                segment(cx - s * 0.4, cy, cx + s * 0.35, cy + s * 0.7, t * 1.3)]
    if name == "arrow_right":
        return [segment(cx - s * 0.35, cy - s * 0.7, cx + s * 0.4, cy, t * 1.3),
                segment(cx + s * 0.4, cy, cx - s * 0.35, cy + s * 0.7, t * 1.3)]
    if name == "left":
        return [polygon([(cx + s * 0.6, cy - s * 0.8), (cx - s * 0.8, cy),
                         (cx + s * 0.6, cy + s * 0.8)])]
    if name == "right":
        return [polygon([(cx - s * 0.6, cy - s * 0.8), (cx + s * 0.8, cy),
                         (cx - s * 0.6, cy + s * 0.8)])]
    if name == "gas":
        return [polygon([(cx, cy - s * 0.95), (cx + s * 0.8, cy - s * 0.1),
                         (cx + s * 0.3, cy - s * 0.1), (cx + s * 0.3, cy + s * 0.8),
                         (cx - s * 0.3, cy + s * 0.8), (cx - s * 0.3, cy - s * 0.1),
                         (cx - s * 0.8, cy - s * 0.1)])]
    if name == "brake":
        return [polygon([(cx, cy + s * 0.95), (cx + s * 0.8, cy + s * 0.1),
                         (cx + s * 0.3, cy + s * 0.1), (cx + s * 0.3, cy - s * 0.8),
                         (cx - s * 0.3, cy - s * 0.8), (cx - s * 0.3, cy + s * 0.1),
                         (cx - s * 0.8, cy + s * 0.1)])]
    if name == "handbrake":
        # A "P" in a ring.
        stem = rounded_rect(cx - s * 0.22, cy, s * 0.12, s * 0.55, s * 0.04)
        bowl = arc(cx - s * 0.02, cy - s * 0.2, s * 0.24, s * 0.2, -90, 90)
        return [ring(cx, cy, s * 0.85, t * 0.8), stem, bowl]
    if name == "lock":
        shackle = arc(cx, cy - s * 0.25, s * 0.45, t * 1.1, 0, 180)
        legs = union(rounded_rect(cx - s * 0.45, cy - s * 0.1, t * 0.55, s * 0.18, 1),
                     rounded_rect(cx + s * 0.45, cy - s * 0.1, t * 0.55, s * 0.18, 1))
        body = subtract(rounded_rect(cx, cy + s * 0.35, s * 0.72, s * 0.55, s * 0.14),
                        union(circle(cx, cy + s * 0.25, s * 0.14),
                              rounded_rect(cx, cy + s * 0.48, s * 0.06, s * 0.2, 1)))
        return [shackle, legs, body]
    if name == "sound_on":
        speaker = polygon([(cx - s * 0.9, cy - s * 0.3), (cx - s * 0.5, cy - s * 0.3),
                           (cx, cy - s * 0.8), (cx, cy + s * 0.8), (cx - s * 0.5, cy + s * 0.3),
                           (cx - s * 0.9, cy + s * 0.3)])
        return [speaker, arc(cx + s * 0.1, cy, s * 0.45, t * 0.7, -45, 45),
                arc(cx + s * 0.1, cy, s * 0.85, t * 0.7, -45, 45)]
    if name == "sound_off":
        speaker = polygon([(cx - s * 0.9, cy - s * 0.3), (cx - s * 0.5, cy - s * 0.3),
                           (cx, cy - s * 0.8), (cx, cy + s * 0.8), (cx - s * 0.5, cy + s * 0.3),
                           (cx - s * 0.9, cy + s * 0.3)])
        return [speaker, segment(cx + s * 0.25, cy - s * 0.35, cx + s * 0.95, cy + s * 0.35, t),
                segment(cx + s * 0.25, cy + s * 0.35, cx + s * 0.95, cy - s * 0.35, t)]
    if name == "star":
        pts = []
        for k in range(10):
            a = math.radians(-90 + k * 36)
            r = s if k % 2 == 0 else s * 0.42
            pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r * 1.0 + s * 0.08))
        return [polygon(pts)]
    if name == "more_apps":
        return [rounded_rect(cx + dx * s * 0.6, cy + dy * s * 0.6, s * 0.22, s * 0.22, s * 0.07)
                for dx in (-1, 0, 1) for dy in (-1, 0, 1)]
    if name == "quit":
        return [arc(cx, cy + s * 0.08, s * 0.72, t, 120, 420 - 60),
                rounded_rect(cx, cy - s * 0.45, t * 0.5, s * 0.5, t * 0.5)]
    if name == "camera":
        body = subtract(rounded_rect(cx, cy + s * 0.1, s * 0.9, s * 0.6, s * 0.15),
                        circle(cx, cy + s * 0.1, s * 0.38))
        return [body, circle(cx, cy + s * 0.1, s * 0.24),
                rounded_rect(cx - s * 0.3, cy - s * 0.55, s * 0.25, s * 0.12, s * 0.05)]
    if name == "camera_reverse":
        body = subtract(rounded_rect(cx - s * 0.1, cy + s * 0.25, s * 0.7, s * 0.45, s * 0.12),
                        circle(cx - s * 0.1, cy + s * 0.25, s * 0.28))
        return [body, arc(cx, cy - s * 0.1, s * 0.85, t * 0.7, 20, 160),
                polygon([(cx - s * 1.0, cy - s * 0.35), (cx - s * 0.55, cy - s * 0.35),
                         (cx - s * 0.8, cy + s * 0.05)])]
    if name == "controls":
        pad = subtract(rounded_rect(cx, cy, s * 0.95, s * 0.55, s * 0.4),
                       union(rounded_rect(cx - s * 0.45, cy, s * 0.22, s * 0.07, 1),
                             rounded_rect(cx - s * 0.45, cy, s * 0.07, s * 0.22, 1),
                             circle(cx + s * 0.35, cy - s * 0.12, s * 0.1),
                             circle(cx + s * 0.58, cy + s * 0.12, s * 0.1)))
        return [pad]
    if name == "video":
        frame = subtract(rounded_rect(cx, cy, s * 0.95, s * 0.7, s * 0.15),
                         rounded_rect(cx, cy, s * 0.75, s * 0.5, s * 0.08))
        return [frame,
                polygon([(cx - s * 0.25, cy - s * 0.35), (cx + s * 0.4, cy),
                         (cx - s * 0.25, cy + s * 0.35)])]
    if name == "check":
        return [segment(cx - s * 0.7, cy, cx - s * 0.2, cy + s * 0.55, t * 1.4),
                segment(cx - s * 0.2, cy + s * 0.55, cx + s * 0.75, cy - s * 0.6, t * 1.4)]
    if name == "cross":
        return [segment(cx - s * 0.6, cy - s * 0.6, cx + s * 0.6, cy + s * 0.6, t * 1.4),
                segment(cx - s * 0.6, cy + s * 0.6, cx + s * 0.6, cy - s * 0.6, t * 1.4)]
    if name == "bike":
        return [ring(cx - s * 0.55, cy + s * 0.3, s * 0.35, t * 0.7),
                ring(cx + s * 0.55, cy + s * 0.3, s * 0.35, t * 0.7),
                segment(cx - s * 0.55, cy + s * 0.3, cx - s * 0.05, cy - s * 0.25, t * 0.7),
                segment(cx - s * 0.05, cy - s * 0.25, cx + s * 0.55, cy + s * 0.3, t * 0.7),
                segment(cx - s * 0.05, cy - s * 0.25, cx + s * 0.35, cy - s * 0.55, t * 0.7)]
    if name == "cart":
        return [polygon([(cx - s * 0.9, cy - s * 0.6), (cx + s * 0.9, cy - s * 0.45),
                         (cx + s * 0.7, cy + s * 0.3),
                         (cx - s * 0.6, cy + s * 0.3)]),
                circle(cx - s * 0.45, cy + s * 0.65, s * 0.17), circle(cx + s * 0.5, cy + s * 0.65,
                                                                       s * 0.17)]
    raise ValueError(name)


# ------------------------------------------------------------------------------- pictures


def button(path, w, h, colour, icon=None, round_shape=False, wide=False):
    c = Canvas(w, h)
    button_base(c, colour, round_shape=round_shape)
    if icon:
        cx, cy, s = icon_box(c, wide)
        draw_icon(c, icon, cx, cy, s)
    return c


def coin(c, cx, cy, r):
    c.paint(circle(cx, cy + r * 0.08, r), (0.45, 0.28, 0.02, 0.6))
    c.paint(circle(cx, cy, r), hexc("#a86d05"))
    c.paint(circle(cx, cy, r * 0.88), vertical(hexc("#fff07a"), hexc("#f2a81c"), cy - r, cy + r))
    c.paint(ring(cx, cy, r * 0.64, r * 0.1), hexc("#c98a0c"))
    draw_icon(c, "star", cx, cy, r * 0.45, hexc("#fff8c8"))


def panel(w, h, fill_top, fill_bottom, border, radius, border_width=4):
    c = Canvas(w, h)
    c.paint(rounded_rect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius), border)
    c.paint(rounded_rect(w / 2, h / 2, w / 2 - 1 - border_width, h / 2 - 1 - border_width,
                         radius - border_width),
            vertical(fill_top, fill_bottom, 0, h))
    return c


def bar(w, h, top, bottom, border=None):
    c = Canvas(w, h)
    r = h / 2 - 1
    if border:
        c.paint(rounded_rect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), border)
        r -= 3
        c.paint(rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 4, r), vertical(top, bottom, 0, h))
    else:
        c.paint(rounded_rect(w / 2, h / 2, w / 2 - 1, h / 2 - 1, r), vertical(top, bottom, 0, h))
        c.paint(rounded_rect(w / 2, h * 0.32, w / 2 - 5, h * 0.14, h * 0.12), (1, 1, 1, 0.3))
    return c


def mode_card(colour_top, colour_bottom, art):
    w, h = 220, 320
    c = Canvas(w, h)
    c.paint(rounded_rect(w / 2, h / 2 + 4, w / 2 - 4, h / 2 - 6, 26), SHADOW, soft=4)
    c.paint(rounded_rect(w / 2, h / 2, w / 2 - 4, h / 2 - 6, 26), hexc("#ffffff", 0.9))
    c.paint(rounded_rect(w / 2, h / 2, w / 2 - 9, h / 2 - 11, 21),
            vertical(hexc(colour_top), hexc(colour_bottom), 0, h))
    # A dark strip where the card's name and level count sit.
    c.paint(rounded_rect(w / 2, h - 62, w / 2 - 9, 50, 14), (0, 0, 0, 0.35))
    art(c, w / 2, 110)
    return c


def art_ramps(c, cx, cy):
    c.paint(polygon([(cx - 85, cy + 50), (cx + 40, cy - 30), (cx + 40, cy + 50)]), hexc("#ffe08a"))
    c.paint(polygon([(cx - 85, cy + 50), (cx + 40, cy - 30), (cx + 40, cy - 18),
                     (cx - 70, cy + 50)]), hexc("#b0701c"))
    c.paint(rounded_rect(cx + 55, cy - 60, 20, 11, 5), hexc("#e83a2a"))
    c.paint(circle(cx + 44, cy - 47, 6), hexc("#222222"))
    c.paint(circle(cx + 68, cy - 47, 6), hexc("#222222"))


def art_impossible(c, cx, cy):
    pts = [(cx - 80, cy + 55), (cx - 40, cy - 10), (cx, cy + 35), (cx + 40, cy - 40),
           (cx + 80, cy + 10)]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        c.paint(segment(ax, ay, bx, by, 16), hexc("#2b2b3a"))
        c.paint(segment(ax, ay, bx, by, 6), hexc("#ffd34d"))
    c.paint(ring(cx, cy, 70, 6), hexc("#ffffff", 0.35))


def art_death(c, cx, cy):
    c.paint(circle(cx, cy - 8, 52), hexc("#f4f1e8"))
    c.paint(rounded_rect(cx, cy + 44, 30, 20, 8), hexc("#f4f1e8"))
    c.paint(circle(cx - 20, cy - 8, 14), hexc("#2a0a0a"))
    c.paint(circle(cx + 20, cy - 8, 14), hexc("#2a0a0a"))
    c.paint(polygon([(cx, cy + 10), (cx - 8, cy + 24), (cx + 8, cy + 24)]), hexc("#2a0a0a"))
    for k in (-16, 0, 16):
        c.paint(rounded_rect(cx + k, cy + 50, 3, 12, 1), hexc("#2a0a0a"))


def art_galaxy(c, cx, cy):
    for sx, sy, r in ((-80, -60, 3), (70, -70, 4), (-60, 50, 2.5), (85, 40, 3), (20, -85, 2.5),
                      (-20, 70, 2)):
        c.paint(circle(cx + sx, cy + sy, r), WHITE)
    c.paint(circle(cx, cy, 44), vertical(hexc("#ffb3e6"), hexc("#7b3fd1"), cy - 44, cy + 44))

    def ring_band(x, y):
        dx, dy = (x - cx), (y - cy) * 3.2
        return abs(math.hypot(dx, dy) - 70) - 5
    c.paint(lambda x,
            y: max(ring_band(x, y),
                   -(y - cy - 4) if math.hypot(x - cx, y - cy) < 44 else ring_band(x, y)),
            hexc("#ffe9a8"), exact=False)


def art_multi(c, cx, cy):
    for dx, dy, col in ((-40, 18, "#ffcf3d"), (0, -12, "#ff5a4a"), (40, 18, "#4ad0ff")):
        c.paint(rounded_rect(cx + dx, cy + dy, 26, 15, 6), hexc(col))
        c.paint(rounded_rect(cx + dx, cy + dy - 13, 14, 8, 4), hexc(col))
        c.paint(circle(cx + dx - 15, cy + dy + 15, 7), hexc("#1d1d1d"))
        c.paint(circle(cx + dx + 15, cy + dy + 15, 7), hexc("#1d1d1d"))


def sky(w, h, top, bottom, hills):
    c = Canvas(w, h)
    c.paint(lambda x, y: -1, vertical(hexc(top), hexc(bottom), 0, h))
    for base, amp, freq, phase, col in hills:
        c.paint(lambda x, y, b=base, a=amp, f=freq,
                p=phase: (b * h + a * h * math.sin(x / w * f + p)) - y, hexc(col),
                exact=False)
    return c


def dial(size, ticks, red_from):
    c = Canvas(size, size)
    r = size / 2
    c.paint(circle(r, r, r - 2), hexc("#c0c6d2"))
    c.paint(circle(r, r, r - 7), vertical(hexc("#2a3246"), hexc("#0c1019"), 0, size))
    for k in range(ticks + 1):
        # The needle turns from -215 (or -200) degrees up to 0: the scale follows it.
        a = math.radians(-215 + 215 * k / ticks)
        long_tick = k % 2 == 0
        r0, r1 = r - 12, r - (30 if long_tick else 22)
        col = hexc("#ff4a3a") if k >= red_from else WHITE
        c.paint(segment(r + math.cos(a) * r0, r + math.sin(a) * r0, r + math.cos(a) * r1,
                        r + math.sin(a) * r1,
                        4 if long_tick else 2.5), col)
    c.paint(circle(r, r, size * 0.06), hexc("#c0c6d2"))
    return c


def needle(w, h):
    c = Canvas(w, h)
    c.paint(polygon([(2, h / 2 - h * 0.35), (w - 2, h / 2 - 1), (w - 2, h / 2 + 1),
                     (2, h / 2 + h * 0.35)]), hexc("#ff3b2a"))
    c.paint(circle(h / 2, h / 2, h * 0.45), hexc("#e0e0e0"))
    return c


def glow(size, inner, outer):
    c = Canvas(size, size)
    r = size / 2
    c.paint(lambda x, y: -1, lambda x, y: mix(hexc(inner), hexc(outer, 0.0),
                                              min(1.0, math.hypot(x - r, y - r) / r)))
    return c


def pictures():
    """Every picture: name -> (canvas builder, nine-slice border or None)."""
    def wide(w, h, colour, icon):
        return lambda: button(None, w, h, colour, icon, wide=True)

    def square(size, colour, icon):
        return lambda: button(None, size, size, colour, icon)

    p = {
        "ui/btn_play": (wide(340, 120, "green", "play"), None),
        "ui/btn_restart": (wide(260, 90, "orange", "restart"), None),
        "ui/btn_home": (wide(260, 90, "blue", "home"), None),
        "ui/btn_next": (wide(260, 90, "green", "next"), None),
        "ui/btn_yes": (wide(200, 90, "green", "check"), None),
        "ui/btn_no": (wide(200, 90, "red", "cross"), None),
        "ui/btn_select": (wide(300, 100, "green", "check"), None),
        "ui/btn_buy": (lambda: button(None, 300, 100, "gold"), None),
        "ui/btn_video": (lambda: button(None, 420, 90, "purple"), None),
        "ui/btn_bike": (lambda: button(None, 220, 80, "orange"), None),
        "ui/btn_back": (square(96, "blue", "back"), None),
        "ui/btn_rate": (square(110, "gold", "star"), None),
        "ui/btn_more_apps": (square(110, "blue", "more_apps"), None),
        "ui/btn_sound_on": (square(110, "teal", "sound_on"), None),
        "ui/btn_sound_off": (square(110, "grey", "sound_off"), None),
        "ui/btn_quit": (square(110, "red", "quit"), None),
        "ui/btn_pause": (square(90, "dark", "pause"), None),
        "ui/btn_settings": (square(90, "dark", "settings"), None),
        "ui/btn_camera": (square(96, "teal", "camera"), None),
        "ui/btn_camera_reverse": (square(96, "teal", "camera_reverse"), None),
        "ui/btn_controls": (square(96, "teal", "controls"), None),
        "ui/btn_arrow_left": (square(110, "orange", "arrow_left"), None),
        "ui/btn_arrow_right": (square(110, "orange", "arrow_right"), None),
        "ui/btn_gas": (lambda: button(None, 130, 130, "green", "gas", round_shape=True), None),
        "ui/btn_brake": (lambda: button(None, 130, 130, "red", "brake", round_shape=True), None),
        "ui/btn_left": (lambda: button(None, 130, 130, "dark", "left", round_shape=True), None),
        "ui/btn_right": (lambda: button(None, 130, 130, "dark", "right", round_shape=True), None),
        "ui/btn_handbrake": (lambda: button(None, 130, 130, "orange", "handbrake",
                                            round_shape=True), None),
        "ui/btn_round": (lambda: button(None, 100, 100, "dark", round_shape=True), None),
        "ui/level_button": (lambda: button(None, 116, 116, "blue"), None),
        "ui/panel": (lambda: panel(96, 96, hexc("#26345a", 0.96), hexc("#141b33", 0.96),
                                   hexc("#7fb2ff"), 30), 34),
        "ui/coin_bar": (lambda: panel(72, 72, hexc("#1b2238", 0.85), hexc("#0c1020", 0.85),
                                      hexc("#ffcf3d"), 34, 3), 35),
        "ui/bar_back": (lambda: bar(48, 34, hexc("#0c1020"), hexc("#2a3350"), hexc("#aab6d0")), 16),
        "ui/bar_fill": (lambda: bar(48, 26, hexc("#b6ff6a"), hexc("#2fb02a")), 12),
        "ui/health_fill": (lambda: bar(48, 26, hexc("#ffffff"), hexc("#bdbdbd")), 12),
        "ui/loading_veil": (lambda: solid(4, 4, (0.02, 0.03, 0.08, 0.6)), None),
        "ui/joy_back": (lambda: joystick_back(220), None),
        "ui/joy_knob": (lambda: joystick_knob(90), None),
        "ui/mode_ramps": (lambda: mode_card("#ffb347", "#e0561b", art_ramps), None),
        "ui/mode_impossible": (lambda: mode_card("#7fd3ff", "#2c6fd6", art_impossible), None),
        "ui/mode_death": (lambda: mode_card("#ff6b6b", "#7a0f17", art_death), None),
        "ui/mode_galaxy": (lambda: mode_card("#6b5bff", "#150a3d", art_galaxy), None),
        "ui/mode_multi": (lambda: mode_card("#7ff0a0", "#1d8a4a", art_multi), None),
        "ui/menu_background": (lambda: sky(320, 180, "#3a8fe8", "#bfe6ff",
                                           [(0.72, 0.05, 5, 0.3, "#6fbf5a"),
                                            (0.82, 0.04, 9, 1.7, "#3f9a3c")]), None),
        "ui/loading_background": (lambda: sky(320, 180, "#101a3a", "#3c4f8f",
                                              [(0.8, 0.04, 6, 0.5, "#1a2446"),
                                               (0.9, 0.03, 11, 2.0, "#0c1128")]), None),
        "ui/logo": (lambda: logo(360, 100), None),
        "ui/lock": (lambda: lock_cover(116), None),
        "ui/coin_icon": (lambda: coin_picture(54), None),
        "ui/medal": (lambda: medal_picture(54), None),
        "ui/bike_speed_dial": (lambda: dial(256, 14, 12), None),
        "ui/bike_rev_dial": (lambda: dial(240, 12, 10), None),
        "ui/bike_needle": (lambda: needle(96, 16), None),
        "fx/nitro": (lambda: glow(64, "#ffffff", "#3aa0ff"), None),
    }
    return p


def solid(w, h, colour):
    c = Canvas(w, h)
    c.paint(lambda x, y: -1, colour)
    return c


def joystick_back(size):
    c = Canvas(size, size)
    r = size / 2
    c.paint(circle(r, r, r - 2), (0.05, 0.08, 0.15, 0.45))
    c.paint(ring(r, r, r - 6, 5), (1, 1, 1, 0.6))
    for a in (0, 90, 180, 270):
        t = math.radians(a)
        x, y = r + math.cos(t) * (r - 24), r + math.sin(t) * (r - 24)
        n = math.radians(a + 90)
        c.paint(polygon([(x + math.cos(t) * 10, y + math.sin(t) * 10),
                         (x + math.cos(n) * 9, y + math.sin(n) * 9),
                         (x - math.cos(n) * 9, y - math.sin(n) * 9)]), (1, 1, 1, 0.6))
    return c


def joystick_knob(size):
    c = Canvas(size, size)
    r = size / 2
    c.paint(circle(r, r + 3, r - 3), SHADOW, soft=3)
    c.paint(circle(r, r, r - 3), hexc("#dfe6f2"))
    c.paint(circle(r, r, r - 8), vertical(hexc("#ffffff"), hexc("#9aa7bf"), 0, size))
    return c


def lock_cover(size):
    c = Canvas(size, size)
    c.paint(rounded_rect(size / 2, size / 2 - 2, size / 2 - 3, size / 2 - 5, size * 0.3),
            (0.03, 0.05, 0.12, 0.72))
    draw_icon(c, "lock", size / 2, size / 2 - 2, size * 0.3, hexc("#ffd34d"))
    return c


def coin_picture(size):
    c = Canvas(size, size)
    coin(c, size / 2, size / 2 - 1, size / 2 - 3)
    return c


def medal_picture(size):
    """A light grey disc with a rim, drawn to be tinted gold, silver or bronze by the image's
    colour (its letter goes on top as text)."""
    c = Canvas(size, size)
    r = size / 2 - 3
    cx, cy = size / 2, size / 2 - 1
    c.paint(circle(cx, cy + r * 0.08, r), (0, 0, 0, 0.45))
    c.paint(circle(cx, cy, r), hexc("#9a9a9a"))
    c.paint(circle(cx, cy, r * 0.86), vertical(hexc("#ffffff"), hexc("#c8c8c8"), cy - r, cy + r))
    c.paint(ring(cx, cy, r * 0.7, r * 0.06), hexc("#a8a8a8"))
    return c


def logo(w, h):
    c = Canvas(w, h)
    c.paint(polygon([(14, 22), (w - 14, 10), (w - 4, h - 24), (4, h - 12)]), (0, 0, 0, 0.3), soft=3)
    c.paint(polygon([(10, 16), (w - 10, 6), (w - 2, h - 28), (2, h - 18)]), hexc("#d6302a"))
    c.paint(polygon([(18, 24), (w - 18, 14), (w - 10, h - 34), (10, h - 26)]),
            vertical(hexc("#ff6a3d"), hexc("#b0201c"), 0, h))
    return c


def outputs():
    files = {}
    borders = {}
    for name, (build, border) in sorted(pictures().items()):
        files[f"pictures/{name}.png"] = build().png_bytes()
        if border:
            borders[name] = border
    files["pictures/borders.json"] = json.dumps(
        {"$generated": "by tools/make_pictures.py; edit the script, not this file",
         "borders": borders}, indent=1, sort_keys=True) + "\n"
    return files


def main(argv=None):
    return assetgen.run(__doc__, outputs, argv, "make_pictures.py")


if __name__ == "__main__":
    sys.exit(main())
