"""Shortest paths of bounded curvature between two headed points in the plan (x, z).

The road planner uses them so that no bend is tighter than the radius it asks for. Headings
are angles in the (x, z) plane measured from +x towards +z, in radians.
"""

import math

TWO_PI = 2 * math.pi


def _mod(a):
    return a % TWO_PI


def _words(alpha, beta, d):
    sa, sb, ca, cb = math.sin(alpha), math.sin(beta), math.cos(alpha), math.cos(beta)
    cab = math.cos(alpha - beta)
    out = []
    p2 = 2 + d * d - 2 * cab + 2 * d * (sa - sb)
    if p2 >= 0:
        th = math.atan2(cb - ca, d + sa - sb)
        out.append(("LSL", _mod(-alpha + th), math.sqrt(p2), _mod(beta - th)))
    p2 = 2 + d * d - 2 * cab + 2 * d * (sb - sa)
    if p2 >= 0:
        th = math.atan2(ca - cb, d - sa + sb)
        out.append(("RSR", _mod(alpha - th), math.sqrt(p2), _mod(-beta + th)))
    p2 = -2 + d * d + 2 * cab + 2 * d * (sa + sb)
    if p2 >= 0:
        p = math.sqrt(p2)
        th = math.atan2(-ca - cb, d + sa + sb) - math.atan2(-2.0, p)
        out.append(("LSR", _mod(-alpha + th), p, _mod(-_mod(beta) + th)))
    p2 = -2 + d * d + 2 * cab - 2 * d * (sa + sb)
    if p2 >= 0:
        p = math.sqrt(p2)
        th = math.atan2(ca + cb, d - sa - sb) - math.atan2(2.0, p)
        out.append(("RSL", _mod(alpha - th), p, _mod(beta - th)))
    return out


def _walk(start, heading, word, radius, step):
    """Points about step apart along the word's three legs (lengths in radii)."""
    x, z = start
    th = heading
    pts = [(x, z)]
    for kind, leg in zip(word[0], word[1:]):
        dist = leg * radius
        n = max(1, int(math.ceil(dist / step)))
        ds = dist / n
        turn = 0.0 if kind == "S" else (1.0 if kind == "L" else -1.0) / radius
        for _ in range(n):
            mid = th + turn * ds / 2
            x += ds * math.cos(mid)
            z += ds * math.sin(mid)
            th += turn * ds
            pts.append((x, z))
    return pts, th


def path(start, start_heading, goal, goal_heading, radius, step=1.0):
    """The shortest left/straight/right path from one headed point to the other, sampled
    about every step metres; raises ValueError when none reaches the goal."""
    dx, dz = goal[0] - start[0], goal[1] - start[1]
    d = math.hypot(dx, dz) / radius
    phi = math.atan2(dz, dx)
    alpha, beta = _mod(start_heading - phi), _mod(goal_heading - phi)
    best = None
    for word in _words(alpha, beta, d):
        total = sum(word[1:])
        if best is not None and total >= best[0]:
            continue
        pts, th = _walk(start, start_heading, word, radius, step)
        miss = math.hypot(pts[-1][0] - goal[0], pts[-1][1] - goal[1])
        turn_miss = abs((th - goal_heading + math.pi) % TWO_PI - math.pi)
        if miss < 0.5 and turn_miss < 0.01:
            best = (total, pts)
    if best is None:
        raise ValueError("no bounded-curvature path between these points")
    return best[1]
