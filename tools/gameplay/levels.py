"""The level objects of "Stunt_GamePlay", one data file each under assets/levels/.

A level object holds its road (static slabs), the route the computer drivers and the
autopilot follow, and what its mode puts on the road: jumps over fail volumes, nitro
pickups, flags, stunt zones, breakable boxes, "Enemy" movers, spikes, death-mode
obstacles, lift markers and the marker that brings a rival in. Each level's layout comes
from its own seed, so levels that share a finish still differ.
"""

import math
import random

import track
from cars import SHOWROOM_SPOT as cars_spot
from scene_refs import UI

ROUND = 2  # decimals kept in the files (cm)


def r(v):
    return [round(float(x), ROUND) + 0.0 for x in v]


def obj(name, components=(), children=(), active=None, **keys):
    o = {"name": name}
    for k, v in keys.items():
        o[k] = r(v) if k in ("position", "rotation", "scale") else v
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def box(size, trigger=False, **more):
    c = {"type": "BoxCollider", "size": r(size)}
    if trigger:
        c["isTrigger"] = True
    c.update(more)
    return c


def look(mesh, color):
    """What a piece looks like once drawn: a named built-in mesh and an RGBA colour."""
    return {"type": "MeshRenderer", "mesh": mesh, "color": color}


ROAD_COLORS = {
    0: [0.85, 0.55, 0.2, 1],
    1: [0.3, 0.65, 0.95, 1],
    2: [0.75, 0.2, 0.2, 1],
    3: [0.6, 0.45, 0.95, 1],
    4: [0.35, 0.8, 0.45, 1],
}


class Level:
    """One level being laid out: its road line, gaps, markers and hazards."""

    def __init__(self, mode, index, finish, finish_yaw, floor, seed, width=12.0,
                 wiggle=0.18, bends=2):
        self.mode = mode
        self.index = index
        self.width = width
        self.floor = floor  # top of the fail volume under this level, y
        self.road = track.Road(finish, finish_yaw, seed, wiggle=wiggle, bends=bends)
        self.rng = random.Random(seed * 7 + 1)
        self.gaps = []  # (s0, s1)
        self.steps = []  # (s, rise) lifts: the road continues higher after s
        self.items = []  # finished objects placed along the road

    # Where things go -------------------------------------------------------------------

    def free_stretch(self):
        """Arc lengths where features may go: clear of the flat ends."""
        return track.FLAT_ENDS + 40.0, self.road.finish_s - track.APPROACH - 30.0

    def spots(self, count, spacing=60.0):
        """Up to count arc lengths spread over the free stretch, at least spacing apart
        and clear of gaps and lifts."""
        a, b = self.free_stretch()
        if b - a < spacing:
            return []
        out = []
        for k in range(count):
            s = a + (b - a) * (k + 0.5) / count + self.rng.uniform(-0.2, 0.2) * (b - a) / count
            if all(abs(s - o) >= spacing for o in out) and not self.near_feature(s, 25.0):
                out.append(s)
        return out

    def near_feature(self, s, margin):
        return any(g0 - margin < s < g1 + margin for g0, g1 in self.gaps) or any(
            abs(s - ls) < margin for ls, _ in self.steps)

    def frame(self, s, lift=0.0, side=0.0):
        """A point on the road top at arc length s (raised by lift, shifted sideways), and
        the road's heading there in degrees."""
        yaw = self.road.heading_at(s)
        p = self.road.point_at(s)
        rad = math.radians(yaw)
        right = (math.cos(rad), 0.0, -math.sin(rad))
        return (p[0] + right[0] * side, p[1] + lift, p[2] + right[2] * side), yaw

    # Features --------------------------------------------------------------------------

    def straight_at(self, s, reach=70.0, tolerance=6.0):
        """Whether the road runs straight (within tolerance degrees) for reach m each way."""
        h0 = self.road.heading_at(s - reach)
        return all(abs((self.road.heading_at(s + d) - h0 + 180) % 360 - 180) < tolerance
                   for d in range(int(-reach), int(reach) + 1, 10))

    def jump(self, s, gap=10.0, rise=1.6):
        """A kicker ending at s, then a gap over a fail volume, landing a little lower."""
        self.road.add_kicker(s, 16.0, rise)
        self.gaps.append((s, s + gap))
        # A nitro pickup on the run-up, so whoever arrives slowly still clears the gap.
        self.nitro(s - 45.0)
        centre, yaw = self.frame(s + gap / 2)
        self.items.append(obj("GapFail", [box((self.width + 30, 4, gap + 4), trigger=True),
                                          fail_volume()],
                              position=(centre[0], centre[1] - 9, centre[2]),
                              rotation=(0, yaw, 0)))

    def lift(self, s, tag, rise):
        """A lift marker: the car is lifted by rise and drives on on the raised road."""
        self.steps.append((s, rise))
        self.road.add_step(s, rise)
        centre, yaw = self.frame(s - 0.5, lift=1.5)
        self.items.append(obj(tag + "Marker", [box((self.width, 3, 1.5), trigger=True),
                                               look("lift_gate", [0.2, 0.9, 1, 0.6])],
                              tag=tag, position=centre, rotation=(0, yaw, 0)))

    def marker(self, name, tag, s, size=None, lift=1.5, components=(), children=()):
        centre, yaw = self.frame(s, lift=lift)
        size = size or (self.width, 3, 2)
        self.items.append(obj(name, [box(size, trigger=True), *components], children,
                              tag=tag, position=centre, rotation=(0, yaw, 0)))

    def nitro(self, s):
        centre, yaw = self.frame(s, lift=1.2)
        self.items.append(obj("Nitro", [box((4, 2.4, 2), trigger=True),
                                        {"type": "nos", "Max": 80, "Min": 60},
                                        {"type": "SpriteRenderer", "sprite": "fx/nitro"}],
                              position=centre, rotation=(0, yaw, 0)))

    def flag(self, s, side):
        centre, yaw = self.frame(s, lift=2.0, side=side)
        self.items.append(obj("Flag", [box((2, 4, 2), trigger=True), look("flag_pole", WHITE)],
                              [obj("Cloth", [{"type": "RotataionFlag"},
                                             look("flag_cloth", [1, 0.2, 0.2, 1])],
                                   position=(0, 1.5, 0))],
                              tag="Flag", position=centre, rotation=(0, yaw, 0)))

    def stunt_zone(self, s0, s1):
        self.marker("StuntStart", "start_stunt", s0)
        self.marker("StuntEnd", "End_stunt", s1)

    def breakable_box(self, s, side):
        centre, yaw = self.frame(s, lift=1.0, side=side)
        name = f"Crate{len(self.items)}"
        pieces = [obj(f"Piece{i}", [look("crate_piece", [0.7, 0.5, 0.25, 1])],
                      position=((i % 2 - 0.5) * 1.0, (i // 2 % 2) * 1.0 - 0.5,
                                (i // 4 - 0.5) * 1.0)) for i in range(8)]
        # The splinters stay beside the box: the box object itself goes when it breaks.
        self.items.append(obj(name + "Splinters", [
            {"type": "ParticleSystem", "effect": "crate"}], active=False,
            position=centre, rotation=(0, yaw, 0)))
        self.items.append(obj(name, [
            box((2, 2, 2), trigger=True),
            {"type": "boxdetector",
             "boxpieces": [f"{self.path()}/Track/{name}/Piece{i}" for i in range(8)],
             "particles": f"{self.path()}/Track/{name}Splinters"},
        ], pieces, position=centre, rotation=(0, yaw, 0)))

    def enemy(self, s, side, period):
        """An "Enemy" block sweeping to and fro beside the racing line, out over the edge:
        touching it fails the level, so only a car that strays to that side meets it."""
        inner = 3.4  # closest the block's centre comes to the middle of the road, m
        outer = self.width / 2 + 1.0
        mid = (inner + outer) / 2 * (1 if side > 0 else -1)
        centre, yaw = self.frame(s, lift=1.5, side=mid)
        rad = math.radians(yaw)
        self.items.append(obj("Enemy", [
            box((2, 3, 3)),
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "Oscillator", "axis": r((math.cos(rad), 0, -math.sin(rad))),
             "amplitude": round((outer - inner) / 2, 2), "period": period},
            look("enemy_block", [0.9, 0.1, 0.1, 1]),
        ], tag="Enemy", position=centre, rotation=(0, yaw, 0)))

    def spikes(self, s, side):
        centre, yaw = self.frame(s, lift=0.0, side=side)
        # Solid, so they reach the car's own trigger (two triggers never meet).
        self.items.append(obj("Spikes", [
            box((2.5, 1.2, 4), center=[0, 0.6, 0]),
            {"type": "Rigidbody", "isKinematic": True, "useGravity": False},
            {"type": "Oscillator", "axis": [0, 1, 0], "amplitude": 0.8, "period": 1.6},
            look("spikes", [0.8, 0.8, 0.85, 1]),
        ], tag="Sspikes", position=centre, rotation=(0, yaw, 0)))

    def death_obstacle(self, s, side, swinging):
        centre, yaw = self.frame(s, lift=1.0, side=side)
        kids = []
        if swinging:
            kids = [obj("Arm", [box((6, 0.8, 0.8)), {"type": "RoatateOuter", "speed": 1.5},
                                {"type": "DeathModeScript"}, look("hammer", RED)],
                        position=(0, 1.0, 0))]
        self.items.append(obj("DeathObstacle", [
            box((2, 2, 2)), {"type": "DeathModeScript"}, look("barrel", RED)], kids,
            position=centre, rotation=(0, yaw, 0)))

    def booster(self, s):
        """The "booost" marker whose first child a starting GCnewone switches on."""
        centre, yaw = self.frame(s, lift=0.5)
        self.items.append(obj("Booster", [{"type": "GCnewone"}], [
            obj("Glow", [look("booster_glow", [1, 0.8, 0.1, 0.8])], active=False)],
            tag="booost", position=centre, rotation=(0, yaw, 0)))

    # Output ----------------------------------------------------------------------------

    def name(self):
        return f"{MODE_NAMES[self.mode]}{self.index + 1:02d}"

    def path(self):
        return f"Levels/{MODE_NAMES[self.mode]}/{self.name()}"

    def road_objects(self):
        s = self.road.s
        lifts = self.road.lifts()
        if lifts:
            # Around a lift the lower road runs on a little past the marker and the upper
            # one starts well before it, so the lifted car always comes down on a deck. Each
            # deck stops short of where its own line steps, so no piece spans the rise.
            s0 = lifts[0][0]
            pieces = track.cut_pieces(self.road.points(step_shift=3.0), s,
                                      self.gaps + [(s0 + 2.0, 1e9)])
            pieces += track.cut_pieces(self.road.points(step_shift=-8.0), s,
                                       self.gaps + [(-1e9, s0 - 7.0)])
        else:
            pieces = track.cut_pieces(self.road.points(), s, self.gaps)
        out = []
        for i, (a, b) in enumerate(pieces):
            # In a bend neighbouring slabs meet at an angle; each reaches on by what the
            # turn opens at the road's edge, so the outer edge has no notch to drop into.
            turn = max(self.turn_between(pieces, i - 1, i), self.turn_between(pieces, i, i + 1))
            centre, euler, size = track.piece_transform(a, b, self.width,
                                                        0.25 + self.width * turn)
            out.append(obj(f"R{i:03d}", [box(size)], static=True, position=centre,
                           rotation=euler))
        return out

    @staticmethod
    def turn_between(pieces, i, j):
        """Plan turn in radians from piece i to piece j (0 past either end)."""
        if i < 0 or j >= len(pieces):
            return 0.0
        (a0, b0), (a1, b1) = pieces[i], pieces[j]
        h0 = math.atan2(b0[0] - a0[0], b0[2] - a0[2])
        h1 = math.atan2(b1[0] - a1[0], b1[2] - a1[2])
        return abs((h1 - h0 + math.pi) % (2 * math.pi) - math.pi)

    def route_objects(self):
        # The route follows the road without its humps and kickers, so the drivers see a
        # jump as straight road and keep their speed.
        road = self.road
        pts = road.points(smooth=True)
        way = track.route_points(pts, road.s)
        for s0, _ in road.lifts():
            # Around a lift the route rises within two metres of the marker, so a driver
            # never finds itself far below it before the lift has carried it up.
            def at(v):
                p = road.plan[road.index_at(v)]
                return (p[0], road.height(v, smooth=True), p[1])

            lo, hi = at(s0 - 1.0), at(s0 + 1.0)
            near = [k for k, p in enumerate(way) if math.dist(
                (p[0], p[2]), (lo[0], lo[2])) < 15.0]
            at_index = near[0] if near else len(way)
            way = [p for k, p in enumerate(way) if k not in near]
            way[at_index:at_index] = [lo, hi]
        # The drive starts in the showroom, just behind the road's first metre.
        way.insert(0, (cars_spot[0], 0.0, cars_spot[2]))
        return [r((p[0], p[1] + 0.5, p[2])) for p in way]

    def document(self):
        root = obj(self.name(), [], [
            # One look for the whole road: the front end draws its slabs in one batch.
            obj("Road", [look("road_pieces", ROAD_COLORS[self.mode])],
                children=self.road_objects()),
            obj("Route", [{"type": "CarRoute", "closed": False,
                           "points": self.route_objects()}]),
            obj("Track", children=self.items),
        ], active=False)
        return {"$generated": "by tools/make_gameplay_scene.py; edit the script, not this file",
                "objects": [root]}

    def problems(self):
        """What makes this level unplayable, as texts."""
        out = []
        pts = self.road.points()
        low = min(p[1] for p in pts)
        if low < self.floor + 20:
            out.append(f"road at y {low:.1f} is within 20 m of the fail volume at {self.floor}")
        slope = track.max_slope(pts, self.road.s, self.gaps + [(s, s) for s, _ in self.steps])
        if slope > 0.3:
            out.append(f"slope {slope:.2f} is too steep")
        if track.min_turn_radius(pts[::4]) < track.TURN_RADIUS * 0.9:
            out.append("a bend is tighter than the road allows")
        f = self.road.point_at(self.road.finish_s)
        if math.dist(f, self.road.finish) > 0.6:
            out.append(f"road misses the finish by {math.dist(f, self.road.finish):.2f} m")
        return out


MODE_NAMES = ["Ramps", "Impossible", "Death", "Galaxy", "Multi"]
WHITE = [1, 1, 1, 1]
RED = [0.85, 0.15, 0.1, 1]


def fail_volume():
    return {"type": "GCFailScript", "FailPanel": UI["FailPanel"], "FailText": UI["FailText"],
            "rcpanel": UI["rcpanel"], "rccam": UI["rccam"], "bikecam": UI["rccam"],
            "addloading": UI["addloading"]}


def lay_out(level):
    """Puts the mode's features on a level, harder further into the mode."""
    m, i, rng = level.mode, level.index, level.rng
    a, b = level.free_stretch()
    if m == 0:  # Ramps: jumps, bumps, stunt zones, boxes
        for s in level.spots(1 + i % 3, 120):
            if level.straight_at(s):
                level.jump(s, gap=7 + min(i, 12) * 0.25)
        for s in level.spots(3, 80):
            if not level.near_feature(s, 30):
                level.road.add_bump(s, 40, 0.6 + 0.05 * (i % 5))
        zone = level.spots(1, 100)
        if zone and not level.near_feature(zone[0] + 40, 20):
            level.stunt_zone(zone[0], zone[0] + 40)
        for k, s in enumerate(level.spots(2, 70)):
            level.breakable_box(s + 12, -3 if k % 2 else 3)
    elif m == 1:  # Impossible: lifts, movers, spikes
        lifts = [("CarThoraAgy", 20), ("CarThorwOperAgy", 60), ("CarThoraAgyNew", 180)]
        tag, rise = lifts[i % 3]
        # A big lift needs a long road to lose the height again without getting steep.
        while rise > 20 and level.road.finish_s < (2000 if rise > 60 else 900):
            tag, rise = lifts[[r for _, r in lifts].index(rise) - 1]
        room = level.road.finish[1] - rise - level.floor
        if i >= 1 and b - a > 300 and room > 40:
            # The sideways step of "CarThorwOperAgy" is along world X: only where the road
            # runs along X does it stay a step along the road.
            ok = [s for s in level.spots(4, 60) if tag != "CarThorwOperAgy" or
                  abs(math.sin(math.radians(level.road.heading_at(s)))) > 0.94]
            if ok:
                level.lift(ok[0], tag, rise)
        for s in level.spots(1 + i // 5, 90):
            if not level.near_feature(s, 30) and level.straight_at(s, 30, 4):
                level.enemy(s, side=1 if int(s) % 2 else -1, period=3.0 - 0.05 * i)
        for k, s in enumerate(level.spots(1 + i // 7, 80)):
            if not level.near_feature(s + 20, 30) and level.straight_at(s + 20, 30, 4):
                level.spikes(s + 20, -3.3 if k % 2 else 3.3)
        if i >= 8:
            for s in level.spots(1, 150):
                if not level.near_feature(s, 40) and level.straight_at(s):
                    level.jump(s, gap=8)
    elif m == 2:  # Death: obstacles that wear the bar
        for k, s in enumerate(level.spots(5 + i, 45)):
            level.death_obstacle(s, side=(-3.5 if k % 2 else 3.5), swinging=(k % 3 == 2))
    elif m == 3:  # Galaxy: floating, a jump and a stunt zone
        for s in level.spots(1 + i % 2, 150):
            if level.straight_at(s):
                level.jump(s, gap=7 + i)
        zone = level.spots(1, 100)
        if zone and not level.near_feature(zone[0] + 40, 20):
            level.stunt_zone(zone[0], zone[0] + 40)
    else:  # Multi: races; the marker brings the second rival in
        level.marker("CarOn", "caron", a + 10)
        for s in level.spots(2, 100):
            if not level.near_feature(s, 30):
                level.road.add_bump(s, 50, 0.8)
    for s in level.spots(2 + i % 2, 70):
        if not level.near_feature(s + 6, 15):
            level.nitro(s + 6)
    for k, s in enumerate(level.spots(3, 60)):
        if not level.near_feature(s - 10, 10):
            level.flag(s - 10, side=level.width / 2 - 1 if k % 2 else -level.width / 2 + 1)
    if m == 0 and i % 4 == 0:
        for s in level.spots(1, 60):
            level.booster(s - 20)
