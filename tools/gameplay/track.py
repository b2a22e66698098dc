"""Road geometry of the gameplay levels.

Every level road leaves the showroom platform at START heading +z and ends on its
finish, arriving along the finish's own forward direction, with a short run-out past it.
The plan view chains bends of a bounded radius through a few shifted waypoints; the height
follows the arc length, so the slope stays gentle however the plan bends. The centre line
is sampled every metre and cut into straight road pieces, as long as the line allows
(long pieces on straights keep the scene small), which all stand on the centre line with
their top faces.
"""

import bisect
import math
import random

import dubins

TURN_RADIUS = 70.0  # tightest bend of any road, m
START = (0.0, 0.0, 26.0)  # where every road leaves the showroom platform, heading +z
LEAD_OUT = 70.0  # flat, straight road after the platform, m
APPROACH = 90.0  # straight road into the finish, m
RUN_OUT = 160.0  # road past the finish, long enough to stop from top speed, m
FLAT_ENDS = 60.0  # no height change this close to the start and to the finish, m
THICKNESS = 1.0  # road slab thickness, m
MAX_PIECE = 80.0  # longest single road piece, m
CHORD_TOLERANCE = 0.2  # how far the centre line may leave a piece's chord, m


def forward(yaw):
    r = math.radians(yaw)
    return (math.sin(r), 0.0, math.cos(r))


def add(a, b, k=1.0):
    return tuple(x + k * y for x, y in zip(a, b))


def sub(a, b):
    return tuple(x - y for x, y in zip(a, b))


def length(v):
    return math.sqrt(sum(x * x for x in v))


def plan_distance(a, b):
    return math.hypot(a[0] - b[0], a[2] - b[2])


def yaw_of(d):
    return math.degrees(math.atan2(d[0], d[2]))


def up_of(pitch, yaw):
    """The up direction of Euler(pitch, yaw, 0) (yaw about Y after pitch about X)."""
    p, y = math.radians(pitch), math.radians(yaw)
    return (math.sin(y) * math.sin(p), math.cos(p), math.cos(y) * math.sin(p))


def straight(a, b, step=1.0):
    n = max(1, int(math.dist(a, b) / step))
    return [tuple(x + (y - x) * k / n for x, y in zip(a, b)) for k in range(1, n + 1)]


def plan_line(start, lead, approach, finish, end, finish_heading, rng, wiggle, bends):
    """Plan view of a road: straight out of the showroom, a chain of bounded bends through
    a few shifted waypoints, then straight through the finish."""
    line = [start] + straight(start, lead)
    poses = []
    span = (approach[0] - lead[0], approach[1] - lead[1])
    flat = math.hypot(*span)
    normal = (-span[1] / max(flat, 1e-6), span[0] / max(flat, 1e-6))
    for k in range(1, bends + 1):
        u = k / (bends + 1)
        off = rng.uniform(-1, 1) * wiggle * flat
        poses.append((lead[0] + span[0] * u + normal[0] * off,
                      lead[1] + span[1] * u + normal[1] * off))
    # Waypoints too close to each other or to the ends only make knots: drop them.
    kept = []
    for p in poses:
        prev = kept[-1] if kept else lead
        if math.dist(p, prev) > 4 * TURN_RADIUS and math.dist(p, approach) > 4 * TURN_RADIUS:
            kept.append(p)
    points = [lead] + kept + [approach]
    heading = math.pi / 2
    for i in range(1, len(points)):
        if i < len(points) - 1:
            nxt = points[i + 1]
            goal_heading = math.atan2(nxt[1] - points[i - 1][1], nxt[0] - points[i - 1][0])
        else:
            goal_heading = finish_heading
        leg = dubins.path(points[i - 1], heading, points[i], goal_heading, TURN_RADIUS)
        line += leg[1:]
        heading = goal_heading
    line += straight(approach, finish) + straight(finish, end)
    return line


def profile(u, soft=0.12):
    """Share of the climb done at share u of the way: the slope rises linearly over the
    first and last soft share and is constant between, so it never exceeds 1 / (1 - soft)
    times the average."""
    u = min(max(u, 0.0), 1.0)
    peak = 1.0 / (1.0 - soft)
    if u < soft:
        return peak * u * u / (2 * soft)
    if u > 1 - soft:
        return 1.0 - peak * (1 - u) ** 2 / (2 * soft)
    return peak * (u - soft / 2)


class Road:
    """The centre line of one level: samples (x, y, z) about 1 m apart with their arc
    lengths, the arc length at the finish, and the height features laid on it."""

    def __init__(self, finish, finish_yaw, seed, wiggle=0.18, bends=2, start_height=0.0):
        rng = random.Random(seed)
        self.finish = tuple(finish)
        self.finish_yaw = finish_yaw
        d = forward(finish_yaw)
        start = (START[0], start_height, START[2])
        lead = add(start, (0, 0, LEAD_OUT))
        approach = add(self.finish, d, -APPROACH)
        end = add(self.finish, d, RUN_OUT)
        plan = plan_line((start[0], start[2]), (lead[0], lead[2]),
                         (approach[0], approach[2]), (self.finish[0], self.finish[2]),
                         (end[0], end[2]), math.atan2(d[2], d[0]), rng, wiggle, bends)
        self.s = [0.0]
        for a, b in zip(plan, plan[1:]):
            self.s.append(self.s[-1] + math.dist(a, b))
        # Arc length where the line passes closest to the finish.
        fx, fz = self.finish[0], self.finish[2]
        i_f = min(range(len(plan)), key=lambda i: (plan[i][0] - fx) ** 2 + (plan[i][1] - fz) ** 2)
        self.finish_s = self.s[i_f]
        self.start_height = start_height
        self.plan = plan
        self.features = []  # (kind, s0, s1, height) added height over a stretch

    def add_bump(self, s, span, height):
        """A smooth hump (height > 0) or dip (height < 0) centred at arc length s."""
        self.features.append(("bump", s - span / 2, s + span / 2, height))

    def add_kicker(self, s, span, height):
        """A ramp rising by height over span, ending abruptly at s (a jump lip)."""
        self.features.append(("kicker", s - span, s, height))

    def height(self, s, step_shift=0.0, smooth=False):
        """Road top at arc length s: the base climb towards the finish, less what the lifts
        add (a lift raises the rest of the road by its rise), plus humps and kickers.
        step_shift moves where the lifts take effect (the lower and upper roads overlap
        around a lift); smooth leaves out humps and kickers (the drivers' route)."""
        lifted = sum(dh for kind, _, _, dh in self.features if kind == "step")
        base_from = FLAT_ENDS
        base_to = max(self.finish_s - FLAT_ENDS, base_from + 1)
        target = self.finish[1] - lifted
        h = self.start_height + (target - self.start_height) * profile(
            (s - base_from) / (base_to - base_from))
        for kind, s0, s1, dh in self.features:
            if kind == "step":
                h += dh if s >= s0 + step_shift else 0.0
            elif not smooth and s0 <= s <= s1:
                u = (s - s0) / (s1 - s0)
                h += dh * (math.sin(math.pi * u) ** 2 if kind == "bump" else u)
        return h

    def add_step(self, s, rise):
        """From s on, the road runs rise higher (a lift carries the car up to it)."""
        self.features.append(("step", s, s, rise))

    def points(self, step_shift=0.0, smooth=False):
        return [(p[0], self.height(s, step_shift, smooth), p[1])
                for p, s in zip(self.plan, self.s)]

    def lifts(self):
        return [(s0, dh) for kind, s0, _, dh in self.features if kind == "step"]

    def index_at(self, s):
        i = bisect.bisect_left(self.s, s)
        if i > 0 and (i == len(self.s) or s - self.s[i - 1] < self.s[i] - s):
            i -= 1
        return min(i, len(self.s) - 1)

    def point_at(self, s):
        i = self.index_at(s)
        p = self.plan[i]
        return (p[0], self.height(self.s[i]), p[1])

    def heading_at(self, s):
        i = min(self.index_at(s), len(self.s) - 2)
        a, b = self.plan[i], self.plan[i + 1]
        return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))

    def total(self):
        return self.s[-1]


def _fits(points, i, j):
    """Whether every sample between i and j lies within tolerance of the chord i-j."""
    ax, ay, az = points[i]
    cx, cy, cz = points[j][0] - ax, points[j][1] - ay, points[j][2] - az
    cc = cx * cx + cy * cy + cz * cz
    tol2 = CHORD_TOLERANCE * CHORD_TOLERANCE
    for k in range(i + 1, j):
        tx, ty, tz = points[k][0] - ax, points[k][1] - ay, points[k][2] - az
        w = (tx * cx + ty * cy + tz * cz) / cc
        dx, dy, dz = tx - w * cx, ty - w * cy, tz - w * cz
        if dx * dx + dy * dy + dz * dz > tol2:
            return False
    return True


def cut_pieces(points, s, gaps=()):
    """Greedy straight pieces along the sampled line; a piece never spans a gap (s0, s1)."""

    def in_gap(v):
        return any(g0 < v < g1 for g0, g1 in gaps)

    pieces = []
    i = 0
    n = len(points)
    while i < n - 1:
        if in_gap(s[i]) or in_gap((s[i] + s[i + 1]) / 2):
            i += 1
            continue
        j = i + 1
        # Grow the piece in strides while the line stays on its chord, then in single
        # samples, so long straights cost few checks.
        for stride in (8, 1):
            while (j + stride < n and s[j + stride] - s[i] <= MAX_PIECE
                   and not any(in_gap(s[k]) for k in range(j + 1, j + stride + 1))
                   and _fits(points, i, j + stride)):
                j += stride
        pieces.append((points[i], points[j]))
        i = j
    return pieces


def piece_transform(a, b, width, overlap=0.25):
    """Centre, Euler angles and size of a road slab whose top centre line runs a to b,
    lengthened by overlap (split over both ends)."""
    d = sub(b, a)
    plan = math.hypot(d[0], d[2])
    yaw = math.degrees(math.atan2(d[0], d[2]))
    pitch = math.degrees(math.atan2(-d[1], plan))
    mid = tuple((x + y) / 2 for x, y in zip(a, b))
    up = up_of(pitch, yaw)
    centre = add(mid, up, -THICKNESS / 2)
    return centre, (pitch, yaw, 0.0), (width, THICKNESS, length(d) + overlap)


def route_points(points, s, spacing=30.0, curve_spacing=10.0):
    """Waypoints along the line: every spacing m, closer where the road turns."""
    out = [points[0]]
    last = 0
    for k in range(1, len(points) - 1):
        gap = s[k] - s[last]
        a = sub(points[k], points[last])
        b = sub(points[min(k + 1, len(points) - 1)], points[k])
        ya = math.atan2(a[0], a[2]) if plan_distance(points[k], points[last]) > 0 else 0
        yb = math.atan2(b[0], b[2])
        turn = abs((yb - ya + math.pi) % (2 * math.pi) - math.pi)
        if gap >= spacing or (gap >= curve_spacing and turn > 0.02):
            out.append(points[k])
            last = k
    out.append(points[-1])
    return out


def min_turn_radius(points):
    worst = float("inf")
    for a, b, c in zip(points, points[1:], points[2:]):
        y1 = math.atan2(b[0] - a[0], b[2] - a[2])
        y2 = math.atan2(c[0] - b[0], c[2] - b[2])
        dy = abs((y2 - y1 + math.pi) % (2 * math.pi) - math.pi)
        if dy > 1e-9:
            worst = min(worst, plan_distance(a, b) / dy)
    return worst


def max_slope(points, s=None, skip=()):
    """Steepest slope between neighbouring samples, leaving out the stretches in skip."""
    worst = 0.0
    for k, (a, b) in enumerate(zip(points, points[1:])):
        if s is not None and any(s0 - 1 <= s[k] <= s1 + 1 for s0, s1 in skip):
            continue
        h = plan_distance(a, b)
        if h > 1e-6:
            worst = max(worst, abs(b[1] - a[1]) / h)
    return worst
