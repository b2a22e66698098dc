"""The showroom models (the scene's CarModle list; each but the free first one has its
price row in game/flow/ModelPrices.h) and the 12 computer-driven rivals of "Stunt_GamePlay".

Models get dearer down the list, and a dearer model is a better car overall; each belongs
to a class that trades one figure for another (a light car pulls hard and turns sharply but
runs out of speed, a heavy one is fast but slides), so models at one price are different
choices rather than worse ones. Shapes and colours set each apart. Every model must finish
every level, so even the free one has enough pull for the steepest climb and the fastest
one is still steerable at its top speed.
"""

import math

from cpp_constants import MODEL_PRICES, PLAYER_TAG
from scene_refs import UI

# name, body shape, RGBA colour
MODELS = [
    ("Rookie", "hatch", [0.95, 0.8, 0.1, 1]),
    ("Pebble", "hatch", [0.3, 0.75, 0.95, 1]),
    ("Sprout", "hatch", [0.45, 0.85, 0.3, 1]),
    ("Comet", "coupe", [0.95, 0.45, 0.1, 1]),
    ("Drifter", "coupe", [0.8, 0.1, 0.15, 1]),
    ("Bolt", "coupe", [0.95, 0.95, 0.95, 1]),
    ("Mirage", "coupe", [0.55, 0.3, 0.85, 1]),
    ("Ranger", "pickup", [0.35, 0.45, 0.25, 1]),
    ("Boulder", "pickup", [0.55, 0.35, 0.2, 1]),
    ("Tundra", "pickup", [0.85, 0.9, 0.95, 1]),
    ("Falcon", "sedan", [0.15, 0.2, 0.5, 1]),
    ("Shadow", "sedan", [0.1, 0.1, 0.12, 1]),
    ("Aurora", "sedan", [0.2, 0.8, 0.7, 1]),
    ("Vortex", "sport", [0.9, 0.15, 0.5, 1]),
    ("Tempest", "sport", [0.2, 0.5, 0.95, 1]),
    ("Inferno", "sport", [0.95, 0.25, 0.05, 1]),
    ("Glacier", "sport", [0.7, 0.9, 1.0, 1]),
    ("Raptor", "muscle", [0.25, 0.25, 0.3, 1]),
    ("Thunder", "muscle", [0.95, 0.75, 0.0, 1]),
    ("Titan", "muscle", [0.5, 0.05, 0.1, 1]),
    ("Phantom", "super", [0.85, 0.85, 0.9, 1]),
    ("Nebula", "super", [0.35, 0.1, 0.6, 1]),
    ("Eclipse", "super", [0.05, 0.05, 0.05, 1]),
    ("Zenith", "super", [0.1, 0.9, 0.4, 1]),
    ("Quasar", "hyper", [0.95, 0.4, 0.7, 1]),
    ("Pulsar", "hyper", [0.2, 0.95, 0.95, 1]),
    ("Stellar", "hyper", [1.0, 0.85, 0.4, 1]),
]

# body shape: body size (w, h, l), cabin size, cabin offset z, wheel radius, track, base
SHAPES = {
    "hatch": ((1.7, 0.6, 3.8), (1.5, 0.55, 1.9), -0.3, 0.33, 0.78, 1.25),
    "coupe": ((1.8, 0.55, 4.2), (1.5, 0.45, 1.8), -0.4, 0.34, 0.8, 1.35),
    "pickup": ((1.95, 0.75, 4.9), (1.75, 0.6, 1.6), 0.7, 0.4, 0.86, 1.6),
    "sedan": ((1.85, 0.6, 4.6), (1.6, 0.5, 2.2), -0.2, 0.35, 0.82, 1.45),
    "sport": ((1.9, 0.5, 4.4), (1.45, 0.4, 1.6), -0.5, 0.34, 0.84, 1.4),
    "muscle": ((1.95, 0.6, 4.8), (1.55, 0.45, 1.8), -0.6, 0.36, 0.86, 1.5),
    "super": ((2.0, 0.45, 4.5), (1.4, 0.38, 1.5), -0.3, 0.35, 0.88, 1.42),
    "hyper": ((2.05, 0.42, 4.7), (1.35, 0.35, 1.5), -0.2, 0.35, 0.9, 1.48),
}

SHOWROOM_SPOT = (0.0, 0.7, 0.0)
# Height of the wheel hubs above the car's origin, m.
WHEEL_HUB = 0.25
# The computer driver's own top speed (km/h) and trusted grip (m/s squared), as the
# autopilot drives the player's car.
AUTOPILOT = {"maxSpeed": 150, "cornerGrip": 6}
# The rivals' pace as shares of the autopilot's, from the first rival to the last.
RIVAL_PACE = (0.95, 0.85)
RIVAL_COLOR = [0.6, 0.6, 0.65, 1]


def handling(k, count):
    """Mass, top speed, torque scale, grip and braking of car k of `count` on one line: the
    rivals' cars."""
    u = k / (count - 1)
    return {
        "mass": 1250 + 300 * u,
        "topSpeed": 150 + 110 * u,
        "torque": 1.0 + 1.1 * u,
        "grip": 1.0 + 0.45 * u,
        "brake": 2600 + 1400 * u,
        "downforce": 1.2 + 1.4 * u,
        "tireGrip": 1000 + 500 * u,
        "gripDownforce": 5000 + 3000 * u,
    }


# Each class's lean, in steps of the price tier (below) for top speed, pull for the weight
# and grip, with its weight (share of the tier's spread), its steering (a step is 3 degrees
# of lock, 1 degree at speed and 20 degrees a second of steering speed), the rear tyres'
# share of the front ones' sideways grip, and the driven wheels (0 rear, 2 all four). The
# leans of a class add up to little more than nothing: what it gains in one figure it gives
# up in another.
CLASSES = {
    "starter": {"speed": 0, "accel": 0, "grip": 0, "mass": 0, "steer": 0},
    "light": {"speed": -0.12, "accel": 0.09, "grip": 0.02, "mass": -0.6, "steer": 1},
    "drift": {"speed": 0.08, "accel": 0.1, "grip": -0.04, "mass": -0.2, "steer": 2,
              "rear": 0.95},
    "grippy": {"speed": -0.13, "accel": -0.03, "grip": 0.17, "mass": 0.2, "steer": 0},
    "heavy": {"speed": 0.17, "accel": -0.04, "grip": -0.12, "mass": 0.8, "steer": -1},
    "rugged": {"speed": -0.16, "accel": 0.06, "grip": 0.1, "mass": 1.0, "steer": -1},
    "all-round": {"speed": 0.0, "accel": 0.0, "grip": 0.0, "mass": 0, "steer": 0},
}
# The class of each model (by name); within a class of one price a model leans a little
# more to speed or to pull than its neighbour.
CLASS_OF = {
    "Rookie": "starter", "Pebble": "starter", "Sprout": "starter",
    "Comet": "light", "Drifter": "drift", "Bolt": "light", "Mirage": "drift",
    "Ranger": "rugged", "Boulder": "rugged", "Tundra": "rugged",
    "Falcon": "all-round", "Shadow": "all-round", "Aurora": "grippy",
    "Vortex": "light", "Tempest": "drift", "Inferno": "light", "Glacier": "grippy",
    "Raptor": "heavy", "Thunder": "heavy", "Titan": "heavy",
    "Phantom": "grippy", "Nebula": "drift", "Eclipse": "heavy", "Zenith": "grippy",
    "Quasar": "heavy", "Pulsar": "light", "Stellar": "all-round",
}
# A lean of 1 within a class: this much more speed and this much less pull.
LEAN = 0.05
# The dearest price's tier; tiers grow with the logarithm of the price.
TOP_TIER = 0.75
# Scales of the showroom's bars: (value at an empty bar, value at a full one).
BAR_SPEED = (75, 300)  # top speed, km/h
BAR_PULL = (0.5, 2.0)  # pull for the weight, as a share of the free car's
BAR_GRIP = (0.7, 1.6)  # tyre grip, as a share of the free car's
# What the computer driver asks of a car: its own top speed and turning grip (those it
# drives the free car with) and the share of the car's extra top speed and the power of
# its extra grip it takes besides. The extra speed is for flat road: over slopes, crests,
# dips and kickers, laid out for the free car, it keeps to the free car's top speed.
DRIVER = {"speed": 150, "grip": 6, "speedShare": 0.5, "gripPower": 0.5}


def tier(k):
    """How good model k is overall: 0 for the free car, rising with the price."""
    if k == 0:
        return 0.0
    top = max(MODEL_PRICES)
    return TOP_TIER * math.log(MODEL_PRICES[k - 1] / 1000) / math.log(top / 1000)


def lean(k):
    """Model k's place among the models of its class and price, -1 to 1 (0 alone)."""
    name = MODELS[k][0]
    price = tier(k)
    mates = [j for j, m in enumerate(MODELS)
             if CLASS_OF[m[0]] == CLASS_OF[name] and tier(j) == price]
    if len(mates) < 2:
        return 0.0
    return -1 + 2 * mates.index(k) / (len(mates) - 1)


def pull(u):
    """Torque scale per kg at a pull tier u (the line the cars once lay on)."""
    return (1.0 + 1.1 * u) / (1250 + 300 * u)


def model_handling(k):
    """Mass, top speed, torque, grip, steering and braking of showroom model k: its price
    tier with its class's lean. The free car's tier is 0 and its class leans nowhere."""
    t = tier(k)
    c = CLASSES[CLASS_OF[MODELS[k][0]]]
    d = lean(k)
    us = t + c["speed"] + LEAN * d
    ua = t + c["accel"] - LEAN * d
    ug = t + c["grip"]
    mass = 1250 + 300 * t + 300 * c["mass"]
    return {
        "class": CLASS_OF[MODELS[k][0]],
        "mass": mass,
        "topSpeed": 150 + 110 * us,
        "torque": pull(ua) * mass,
        "grip": 1.0 + 0.45 * ug,
        "rearGrip": (1.0 + 0.45 * ug) * c.get("rear", 1),
        "brake": 2600 + 1400 * t,
        "downforce": 1.2 + 1.4 * t,
        "tireGrip": 1000 + 500 * ug,
        "gripDownforce": 5000 + 3000 * ug,
        "maxSteerAngle": 35 + 3 * c["steer"],
        "highSpeedSteerAngle": 8 + c["steer"],
        "steerSpeed": 150 + 20 * c["steer"],
        "driveType": c.get("drive", 0),
    }


def bar(value, scale):
    low, high = scale
    return round(min(1.0, max(0.0, (value - low) / (high - low))), 3)


def figures(spec):
    """The showroom's bars and the computer driver's asks of a car, from its physics."""
    free = model_handling(0)
    grip = min(spec["grip"], spec["rearGrip"])
    return {
        "type": "CarFigures", "carClass": spec["class"],
        "speed": bar(spec["topSpeed"], BAR_SPEED),
        "acceleration": bar(spec["torque"] / spec["mass"] / (free["torque"] / free["mass"]),
                            BAR_PULL),
        "grip": bar(grip / free["grip"], BAR_GRIP),
        "driverSpeed": round(DRIVER["speed"] + DRIVER["speedShare"] *
                             (spec["topSpeed"] - free["topSpeed"]), 1),
        "driverGrip": round(DRIVER["grip"] * (grip / free["grip"]) ** DRIVER["gripPower"], 2),
        "driverRoughSpeed": DRIVER["speed"],
    }


def torque_curve(scale):
    return [[1000, 260 * scale], [2500, 330 * scale], [4500, 380 * scale],
            [6000, 350 * scale], [7000, 290 * scale]]


def wheel(name, pos, radius, grip, side_grip=None):
    return {"name": name, "position": pos, "components": [{
        "type": "WheelCollider", "radius": radius, "mass": 20, "suspensionDistance": 0.25,
        "suspensionSpring": {"spring": 60000, "damper": 4500, "targetPosition": 0.8},
        "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1.0, "asymptoteSlip": 0.8,
                            "asymptoteValue": 0.5, "stiffness": grip},
        "sidewaysFriction": {"extremumSlip": 0.2, "extremumValue": 1.0, "asymptoteSlip": 0.5,
                             "asymptoteValue": 0.75,
                             "stiffness": grip if side_grip is None else side_grip},
    }]}


def renderer(mesh, color):
    return {"type": "MeshRenderer", "mesh": mesh, "color": color}


def car_object(name, shape, color, spec, tag, extra_components, extra_children=()):
    body, cabin, cabin_z, radius, track, base = SHAPES[shape]
    path = name
    wheels = [("WheelFL", -track, base), ("WheelFR", track, base), ("WheelRL", -track, -base),
              ("WheelRR", track, -base)]
    children = [
        {"name": "Body", "tag": tag, "components": [
            # The body's underside level with the wheel hubs, whatever its height: a body
            # that bottoms out on a hard landing then still leaves the wheels above the
            # road, where they find it again, instead of sinking the hubs below it.
            {"type": "BoxCollider", "size": list(body),
             "center": [0, round(WHEEL_HUB + body[1] / 2, 3), 0]},
            renderer("car_body_" + shape, color)]},
        {"name": "Cabin", "position": [0, 0.55 + body[1] / 2 + cabin[1] / 2, cabin_z],
         "components": [renderer("car_cabin_" + shape, [0.15, 0.2, 0.25, 1])]},
    ]
    children += [wheel(w, [x, WHEEL_HUB, z], radius, spec["grip"],
                       spec.get("rearGrip") if z < 0 else None) for w, x, z in wheels]
    children += [{"name": "Model" + w[5:], "components": [renderer("wheel", [0.1, 0.1, 0.1, 1])]}
                 for w, _, _ in wheels]
    children += list(extra_children)
    controller = {
        "type": "CarController",
        "frontLeftWheel": f"{path}/WheelFL", "frontRightWheel": f"{path}/WheelFR",
        "rearLeftWheel": f"{path}/WheelRL", "rearRightWheel": f"{path}/WheelRR",
        "frontLeftModel": f"{path}/ModelFL", "frontRightModel": f"{path}/ModelFR",
        "rearLeftModel": f"{path}/ModelRL", "rearRightModel": f"{path}/ModelRR",
        "torqueCurve": torque_curve(spec["torque"]), "topSpeed": round(spec["topSpeed"], 1),
        "brakeTorque": round(spec["brake"]), "downforce": round(spec["downforce"], 2),
    }
    for key in ("maxSteerAngle", "highSpeedSteerAngle", "steerSpeed", "driveType"):
        if key in spec:
            controller[key] = spec[key]
    return {"name": name, "tag": tag, "position": list(SHOWROOM_SPOT), "components": [
        {"type": "Rigidbody", "mass": round(spec["mass"]), "drag": 0.02, "angularDrag": 0.5,
         "centerOfMass": [0, 0.15, 0]},
        controller, *extra_components], "children": children}


def player_model(k):
    name, shape, color = MODELS[k]
    spec = model_handling(k)
    path = name
    boost = {"name": "Boost", "position": [0, 0.5, -SHAPES[shape][0][2] / 2],
             "components": [], "children": [
                 {"name": "Flame", "active": False,
                  "components": [{"type": "ParticleSystem", "effect": "nitro_flame"}]}]}
    # The car's trigger, for the hazards that come to it ("Enemy", "Sspikes"). Untagged, so
    # only the body counts where the car itself enters a volume (one award per finish).
    sensor = {"name": "Sensor", "components": [
        {"type": "BoxCollider", "size": [2.2, 1.6, 5.0], "center": [0, 0.8, 0],
         "isTrigger": True}]}
    points = [
        {"name": "StuntPointOne", "position": [7, 3, 6], "rotation": [15, -130, 0]},
        {"name": "StuntPointTwo", "position": [-6, 2, -9], "rotation": [10, 35, 0]},
    ]
    components = [
        {"type": "player_Car", "Player_Car_Camera": "CarCamera",
         "stunt_point_One": f"{path}/StuntPointOne", "stunt_point_two": f"{path}/StuntPointTwo",
         "NewShashka": f"{path}/Boost/Flame", "Particle": "Effects/FlagSparkle",
         "PointsAdded": "Canvas/PointsAdded"},
        {"type": "Pplayer", "FailPanel": UI["FailPanel"], "FailText": UI["FailText"],
         "rcpanel": UI["rcpanel"], "blastobj": "Effects/Blast"},
        {"type": "GCFailScript1", "FailPanel": UI["FailPanel"], "FailText": UI["FailText"],
         "rcpanel": UI["rcpanel"], "rccam": UI["rccam"], "bikecam": UI["rccam"],
         "addloading": UI["addloading"]},
        # The grip helper's downforce grows with the speed; the suspension carries it only
        # up to about half the car's weight at top speed without the body touching down
        # on landings and at the foot of slopes, where a scraping body stops the car dead.
        {"type": "HandleTyreGrip", "tireGrip": round(spec["tireGrip"]),
         "downforce": round(spec["gripDownforce"])},
        figures(spec),
    ]
    car = car_object(name, shape, color, spec, PLAYER_TAG, components,
                     [boost, sensor, *points])
    car["active"] = False
    car["components"][1]["Bostshashka"] = f"{path}/Boost"
    # The controller's references are written relative to the car's own path.
    return retarget(car, name, path)


def retarget(node, name, path):
    text_from, text_to = f"{name}/", f"{path}/"
    for c in node.get("components", []):
        for key, value in list(c.items()):
            if isinstance(value, str) and value.startswith(text_from):
                c[key] = text_to + value[len(text_from):]
    return node


def rival(k):
    shape = ["coupe", "sedan", "sport", "muscle"][k % 4]
    spec = handling(8 + k, len(MODELS) + 8)
    name = f"Rival{k + 1:02d}"
    path = f"Rivals/{name}"
    column, row = k % 2, k // 2
    # Each rival keeps its own share of the autopilot's pace (its top speed and, through
    # the square of it, the grip it trusts in turns): quick enough to beat a slow player,
    # never so quick that it catches the autopilot. It keeps behind a car ahead in its lane
    # and pulls out beside it to pass, instead of pushing it off the road. The lift markers
    # carry it onto the upper road as they carry the player's car.
    pace = RIVAL_PACE[0] + (RIVAL_PACE[1] - RIVAL_PACE[0]) * k / 11
    driver = {"type": "CarAIDriver", "maxSpeed": round(AUTOPILOT["maxSpeed"] * pace, 1),
              "cornerGrip": round(AUTOPILOT["cornerGrip"] * pace * pace, 2),
              "followDistance": 20, "passOffset": 2.5}
    car = car_object(name, shape, RIVAL_COLOR if k % 3 else [0.9, 0.3, 0.2, 1], spec, "Untagged",
                     [driver, {"type": "RivalLift"}])
    car["position"] = [-4.5 if column == 0 else 4.5, 0.7, -6.0 - 8.0 * row]
    if k == 0:
        # Entry 0 joins at the selection, but drives only in Multi: elsewhere it stands, so
        # it waits beside the road rather than at the head of the grid it would block.
        car["position"] = [-11.0, 0.7, 4.0]
    car["active"] = False
    return retarget(car, name, path)
