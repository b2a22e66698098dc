#!/usr/bin/env python3
"""Writes the motorbike playground scene "Bike_Playground" into assets/scenes.

    python3 tools/make_bike_scene.py          # write assets/scenes/Bike_Playground.json
    python3 tools/make_bike_scene.py --check  # exit 1 when the file is stale
    python3 tools/make_bike_scene.py --out DIR  # write DIR/scenes/ instead

The scene holds the input hub on "gameScenario", the motorbike "rigid_bike" with its wheel
colliders, swing arm, fork, handlebar and rider (a ragdoll template beside it), keyboard
and touch controls, the dashboards, the chase and orbit cameras, a point of interest and a
riding area: a flat ground with ramps, bumps and a jump. The bike starts where a full
restart puts it, (0, 1, -11), facing +Z down the riding area.
"""

import json
import re
import pathlib
import sys

import assetgen

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENE = ROOT / "assets" / "scenes" / "Bike_Playground.json"
GENERATED = "by tools/make_bike_scene.py; edit the script, not this file"

BIKE = "rigid_bike"
RIDER = f"{BIKE}/biker"
START = [0, 1, -11]

# The rider's skeleton, as child paths of the rider and of the ragdoll template: read from
# the rider's own code, so the scene and the ragdoll can never name different bones.
BONES = re.findall(r'"(root/[^"]*)"', re.search(
    r"kBonePaths = \{(.*?)\};", (ROOT / "game/vehicles/bike/createRagDoll.h").read_text(),
    re.S).group(1))
# Local offset of each named bone from its parent, m (a seated rider, leaning forward).
BONE_OFFSETS = {
    "Hips": [0, 0.25, -0.2], "Spine": [0, 0.15, 0.05], "Chest": [0, 0.2, 0.05],
    "Neck": [0, 0.2, 0.05], "Head": [0, 0.12, 0],
    "lShoulder": [-0.18, 0.15, 0], "lArm": [-0.05, -0.05, 0.15], "lForearm": [0, -0.05, 0.25],
    "rShoulder": [0.18, 0.15, 0], "rArm": [0.05, -0.05, 0.15], "rForearm": [0, -0.05, 0.25],
    "lUpperLeg": [-0.12, -0.05, 0.05], "lLeg": [0, -0.2, 0.35],
    "rUpperLeg": [0.12, -0.05, 0.05], "rLeg": [0, -0.2, 0.35],
}

BLACK = [0.05, 0.05, 0.05, 1]
RED = [0.8, 0.1, 0.1, 1]
STEEL = [0.6, 0.62, 0.65, 1]
SUIT = [0.15, 0.3, 0.7, 1]

# Riding values, tuned on this scene: a light bike on a short wheelbase (1.4 m), soft
# springs, a low centre of mass so it stays up while leaning, and a close-ratio six-speed
# box that shifts around 9000 rpm.
CONTROLLER = {
    "crashAngle01": 50, "crashAngle02": 310,  # fallen over sideways
    "crashAngle03": 60, "crashAngle04": 300,  # looped forwards or backwards
    "normalCoM": -0.25, "CoMWhenCrahsed": 0.3,
    "frontBrakePower": 40, "EngineTorque": 18, "airRes": 1,
    "MaxEngineRPM": 9000, "EngineRedline": 11000, "MinEngineRPM": 4000,
    "GearRatio": [28, 20, 15.5, 12.5, 10.5, 9.5], "CurrentGear": 0,
}
WHEEL_RADIUS = 0.33
# Tyre forces act this far above the contact, m: above the low centre of mass, so cornering
# forces lean the bike into the turn and hard front braking tips it onto the front wheel.
# The rear stays low, so the drive does not pitch the bike more than the rider does.
FRONT_FORCE_POINT = 1.2
REAR_FORCE_POINT = 0.16
SPRING = {"spring": 18000, "damper": 1800, "targetPosition": 0.5}


from make_gameplay_scene import obj  # noqa: E402
from cpp_constants import MAIN_CAMERA_TAG  # noqa: E402
from levels import look  # noqa: E402
from make_menu_scene import BUILD_LIST  # noqa: E402
from layout import (BOTTOM_LEFT, BOTTOM_RIGHT, TOP_LEFT, TOP_RIGHT,  # noqa: E402
                    place, stretch)

# The scene the pause panel's MENU button goes back to.
MENU_SCENE = "Stunt_MainMenu"
assert MENU_SCENE in BUILD_LIST


def solid(name, size, position, rotation=(0, 0, 0), mesh="box", color=(0.5, 0.5, 0.5, 1)):
    """A static piece of the riding area."""
    return obj(name, [{"type": "BoxCollider", "size": list(size)}, look(mesh, list(color))],
               position=list(position), rotation=list(rotation), static=True)


def skeleton(look_of_bone):
    """The eleven bones nested under "root", each with the components look_of_bone gives."""
    root = obj("root")
    root["children"] = []
    for path in BONES:
        node = root
        for name in path.split("/")[1:]:
            found = next((c for c in node["children"] if c["name"] == name), None)
            if found is None:
                found = obj(name, look_of_bone(name), position=BONE_OFFSETS[name])
                found["children"] = []
                node["children"].append(found)
            node = found
    prune(root)
    return root


def prune(node):
    for child in node.get("children", []):
        prune(child)
    if not node.get("children"):
        node.pop("children", None)


def bone_look(name):
    mesh = "rider_head" if name == "Head" else "rider_limb"
    return [look(mesh, [0.9, 0.9, 0.9, 1] if name == "Head" else SUIT)]


def wheel(name, z, force_point, grip=1.0):
    collider = {"type": "WheelCollider", "radius": WHEEL_RADIUS, "mass": 15,
                "suspensionDistance": 0.2, "suspensionSpring": SPRING,
                "forceAppPointDistance": force_point,
                "forwardFriction": {"extremumSlip": 0.4, "extremumValue": 1.0,
                                    "asymptoteSlip": 0.8, "asymptoteValue": 0.6,
                                    "stiffness": grip},
                "sidewaysFriction": {"extremumSlip": 0.25, "extremumValue": 1.0,
                                     "asymptoteSlip": 0.5, "asymptoteValue": 0.75,
                                     "stiffness": 1}}
    mesh = obj(name.replace("coll_", "mesh_"), [look("bike_wheel", BLACK)])
    return obj(name, [collider], [mesh], position=[0, 0, z])


def rider():
    anim = {"type": "BikerAnim", "camPoint": "BikeCamera", "poi01": "PointOfInterest",
            "distanceToPoi": 12,
            "IK_rightHandTarget": f"{BIKE}/steeringWheel/handlebar/gripRight",
            "IK_leftHandTarget": f"{BIKE}/steeringWheel/handlebar/gripLeft",
            "ragDoll": "char_ragDoll", "fakeCharPhysJoint": f"{BIKE}/fakeCharPhysJoint",
            "bikeRideOn": BIKE}
    return obj("biker", [{"type": "Animator", "controller": "biker"}, anim],
               [skeleton(bone_look)], position=[0, 0.15, -0.1])


def ragdoll_template():
    # Waits switched off; the rider's crash copies it, switched on, in the rider's pose.
    return obj("char_ragDoll", [
        {"type": "Rigidbody", "mass": 70, "drag": 0.1, "angularDrag": 0.5},
        {"type": "CapsuleCollider", "radius": 0.25, "height": 1.6, "center": [0, 0.8, 0]},
    ], [skeleton(bone_look)], position=[0, -50, 0], active=False)


def bike():
    controller = {"type": "BikeController",
                  "coll_frontWheel": f"{BIKE}/coll_front_wheel",
                  "coll_rearWheel": f"{BIKE}/coll_rear_wheel",
                  "meshFrontWheel": f"{BIKE}/coll_front_wheel/mesh_front_wheel",
                  "meshRearWheel": f"{BIKE}/coll_rear_wheel/mesh_rear_wheel",
                  "CoM": f"{BIKE}/CoM", "rearPendulumn": f"{BIKE}/rearPendulumn",
                  "steeringWheel": f"{BIKE}/steeringWheel",
                  "suspensionFront_down": f"{BIKE}/steeringWheel/fork/suspensionFront_down",
                  **CONTROLLER}
    audio = {"type": "BikeAudio", "engineStartSound": "bike_start",
             "gearingSound": "bike_gear", "IdleRPM": "bike_idle", "highRPM": "bike_high",
             "skid": "bike_skid"}
    skid = {"type": "BikeSkid", "skidMarkDecal": "SkidMark"}
    fork = obj("fork", [look("bike_fork_upper", STEEL)], [
        obj("suspensionFront_down", [look("bike_fork_lower", STEEL)], position=[0, -0.15, 0])],
        position=[0, 0.25, 0.62])
    handlebar = obj("handlebar", [look("bike_handlebar", BLACK)], [
        obj("gripRight", position=[0.33, 0, -0.05]),
        obj("gripLeft", position=[-0.33, 0, -0.05]),
    ], position=[0, 0.75, 0.5])
    children = [
        # A grippier front tyre: the front brake does most of the stopping.
        wheel("coll_front_wheel", 0.7, FRONT_FORCE_POINT, grip=2.0),
        wheel("coll_rear_wheel", -0.7, REAR_FORCE_POINT),
        obj("CoM", position=[0, CONTROLLER["normalCoM"], 0]),
        obj("Body", [{"type": "BoxCollider", "size": [0.35, 0.45, 1.2], "center": [0, 0.35, 0]},
                     look("bike_body", RED)]),
        obj("rearPendulumn", [look("bike_swing_arm", STEEL)], position=[0, 0.1, -0.15]),
        obj("steeringWheel", children=[fork, handlebar], position=[0, 0, 0]),
        obj("fakeCharPhysJoint"),
        rider(),
    ]
    return obj(BIKE, [
        {"type": "Rigidbody", "mass": 200, "drag": 0, "angularDrag": 7,
         "centerOfMass": [0, CONTROLLER["normalCoM"], 0]},
        {"type": "AudioSource", "clip": "bike_idle", "loop": True, "volume": 1},
        controller, audio, skid,
    ], children, position=START)


def cameras():
    chase = obj("BikeCamera", [
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 1500},
        {"type": "camSwitcher", "backCamera": "BikeCamera", "aroundCamera": "OrbitCamera",
         "cameraTarget": BIKE},
    ], tag=MAIN_CAMERA_TAG, position=[START[0], START[1] + 1, START[2] - 3])
    orbit = obj("OrbitCamera", [
        {"type": "Camera", "fieldOfView": 55, "enabled": False},
        {"type": "camorbit", "target": "PointOfInterest", "speedMod": 0.9},
    ], position=[20, 8, 10], active=False)
    return [chase, orbit]


def dashboards():
    meter = {"type": "SpeedoMeter",
             "GUIDashboard": {"name": "ui/bike_speed_dial", "width": 256, "height": 256},
             "dashboardArrow": {"name": "ui/bike_needle", "width": 96, "height": 16},
             "chronoTex": {"name": "ui/bike_rev_dial", "width": 240, "height": 240}}
    needle = obj("SpeedNeedle", [{"type": "Speedometer"}, look("needle", RED)],
                 position=[0, 0, 0])
    return obj("Dashboard", [meter], [obj("NeedleDial", [look("dial", BLACK)], [needle])])


def rect(width, height, x=0, y=0, pivot=None):
    r = {"type": "RectTransform", "width": width, "height": height,
         "anchoredPosition": [x, y]}
    if pivot:
        r["pivot"] = pivot
    return r


# Where the on-screen controls sit on the 1280 x 720 design: width, height, the pivot's
# anchoredPosition from the screen's centre, pixels (the sticks' pivot is their bottom-right
# corner), and the corner each hangs from on a screen of another shape. The dials and the
# overlay's texts are drawn by the game itself, left of the right stick and right of the back
# button (game/vehicles/bike/BikeHudLayout.h); laid out with these so that nothing lies over
# anything else.
LAYOUT = {
    # Bottom right: throttle, brake and steering, 20 px from both edges.
    "JoyRight": (220, 220, 620, -340, BOTTOM_RIGHT),
    # Bottom left: the rider's weight. The stick takes drags only in the lowest 170 px of
    # the screen, so the whole of it sits there.
    "JoyLeft": (160, 160, -460, -354, BOTTOM_LEFT),
    "Button_X": (100, 100, 510, -60, BOTTOM_RIGHT),  # rear brake, above the right stick
    "Button_Rf": (100, 100, 450, 290, TOP_RIGHT),  # top right: back to the start (with R)
    "Button_R": (100, 100, 570, 290, TOP_RIGHT),  # top right: pick the bike up
    "Button_E": (100, 100, -570, 135, TOP_LEFT),  # left, under the help lines: stability assist
    "Button_rev": (100, 100, -450, 135, TOP_LEFT),  # reverse
    "BikeBack": (90, 90, -580, 300, TOP_LEFT),  # top left, where the drive has its pause button
}
KNOB = {"JoyRight": 90, "JoyLeft": 70}


def placed(name, pivot=None):
    width, height, x, y, anchor = LAYOUT[name]
    return place(width, height, x, y, anchor, pivot=pivot)


def touch_controls():
    def stick(name):
        # Pivot at the bottom-right corner: the stick's zero sits in the middle.
        return obj(name, [placed(name, [1, 0]), {"type": "Image", "sprite": "ui/joy_back"}],
                   [obj("Stick", [rect(KNOB[name], KNOB[name]),
                                  {"type": "Image", "sprite": "ui/joy_knob"}])],
                   tag="TouchControl")

    def pad(name, caption):
        width, height = LAYOUT[name][:2]
        return obj(name, [placed(name), {"type": "Image", "sprite": "ui/btn_round"}],
                   [obj("Label", [rect(width, height), {"type": "Text", "text": caption,
                                                        "fontSize": 30}])], tag="TouchControl")
    buttons = [pad("Button_X", "X"), pad("Button_R", "R"), pad("Button_Rf", "Rf"),
               pad("Button_E", "ESP"), pad("Button_rev", "REV")]
    touch = {"type": "mobileControls", "bgImgJoyRight": "TouchControls/JoyRight",
             "bgImgJoyLeft": "TouchControls/JoyLeft"}
    # The tag names the areas the touch controls read the pointer over for the layout checks.
    return obj("TouchControls", [stretch(), touch],
               [stick("JoyRight"), stick("JoyLeft"), *buttons])


def pause_call(operation):
    return {"target": "gameScenario", "component": "BikePause", "operation": operation}


def back_button():
    # Opens the pause panel, as Esc does; the way out is its MENU button.
    return obj("BikeBack", [placed("BikeBack"), {"type": "Image", "sprite": "ui/btn_back"},
                            {"type": "Button", "interactable": True,
                             "onClick": [pause_call("OnPause")]}])


def pause_panel():
    def action(name, sprite, x, y, caption, calls, more=()):
        return obj(name, [rect(260, 90, x, y), {"type": "Image", "sprite": sprite}, *more,
                          {"type": "Button", "interactable": True, "onClick": calls}],
                   [obj("Label", [rect(260, 90), {"type": "Text", "text": caption,
                                                  "fontSize": 34}])])
    # Back to the main menu through the same loader the menu's MOTORBIKE button uses; the
    # ride is resumed first, so the menu starts with the time running and the sound on.
    menu = action("BikeMenu", "ui/btn_home", 0, -90, "MENU", [
        pause_call("OnResume"),
        {"target": "PausePanel/Dialog/BikeMenu", "component": "LoadSceneOnClick",
         "operation": "load"}],
        [{"type": "LoadSceneOnClick", "sceneName": MENU_SCENE}])
    dialog = obj("Dialog", [place(560, 380, fit=True), {"type": "Image", "sprite": "ui/panel"}], [
        obj("Title", [rect(460, 80, 0, 120), {"type": "Text", "text": "PAUSED",
                                              "fontSize": 56}]),
        action("BikeResume", "ui/btn_play", 0, 20, "RESUME", [pause_call("OnResume")]),
        menu,
    ])
    return obj("PausePanel", [stretch(), {"type": "Image", "sprite": "",
                                          "color": [0, 0, 0, 0.6]}], [dialog],
               active=False)


def riding_area():
    ground = solid("Ground", [120, 1, 400], [0, -0.5, 150], color=[0.35, 0.55, 0.3, 1])
    pieces = [ground]
    # Ramps up onto a low deck and down again.
    pieces += [solid("RampUp", [6, 0.3, 10], [-20, 0.75, 40], [-8.5, 0, 0],
                     color=[0.8, 0.6, 0.2, 1]),
               solid("Deck", [6, 0.3, 12], [-20, 1.35, 51], color=[0.8, 0.6, 0.2, 1]),
               solid("RampDown", [6, 0.3, 10], [-20, 0.75, 62], [8.5, 0, 0],
                     color=[0.8, 0.6, 0.2, 1])]
    # Bumps across the straight, every 6 m.
    pieces += [solid(f"Bump{k + 1}", [8, 0.5, 1.2], [0, 0.0, 60 + 6 * k], [0, 0, 0],
                     mesh="bump", color=[0.55, 0.5, 0.45, 1]) for k in range(4)]
    # The jump: a kicker, a 12 m gap and a landing that falls away.
    pieces += [solid("JumpKicker", [7, 0.4, 12], [0, 1.4, 120], [-14, 0, 0],
                     color=[0.9, 0.3, 0.2, 1]),
               solid("JumpLanding", [7, 0.4, 18], [0, 1.6, 145], [9, 0, 0],
                     color=[0.9, 0.3, 0.2, 1])]
    # A skid mark for the bike to copy; it waits switched off below the ground.
    skid_mark = obj("SkidMark", [look("skid_mark", [0.05, 0.05, 0.05, 0.8]),
                                 {"type": "SkidMarksDestr"}], position=[0, -20, 0],
                    active=False)
    poi = obj("PointOfInterest", [look("signpost", [1, 0.85, 0.2, 1])], position=[6, 1.5, 10])
    # Off the ground's edge or fallen below it, the bike is put back at the start.
    bounds = {"type": "PlaygroundBounds", "ground": "RidingArea/Ground", "bike": BIKE,
              "fallDepth": 2}
    return obj("RidingArea", [bounds], children=pieces), skid_mark, poi


def scene():
    area, skid_mark, poi = riding_area()
    pause = {"type": "BikePause", "pausePanel": "PausePanel",
             "hiddenWhilePaused": ["TouchControls", "BikeBack", "Dashboard"], "bike": BIKE,
             "keyboard": "gameScenario"}
    hub = obj("gameScenario", [{"type": "controlHub"}, {"type": "keyboardControls"}, pause])
    return {"$generated": GENERATED, "settings": {"skybox": "sky_day"},
            "objects": [hub, bike(), ragdoll_template(), *cameras(), dashboards(),
                        touch_controls(), back_button(), pause_panel(), area, skid_mark, poi]}


def dump(document):
    return json.dumps(document, indent=1) + "\n"


def outputs():
    return {"scenes/Bike_Playground.json": dump(scene())}


def main(argv=None):
    return assetgen.run(__doc__, outputs, argv, "make_bike_scene.py")


if __name__ == "__main__":
    sys.exit(main())
