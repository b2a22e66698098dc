#!/usr/bin/env python3
"""Writes the gameplay scene "Stunt_GamePlay".

    python3 tools/make_gameplay_scene.py          # write assets/scenes/Stunt_GamePlay.json
    python3 tools/make_gameplay_scene.py --check  # exit 1 when the file is stale
    python3 tools/make_gameplay_scene.py --out DIR  # write DIR/scenes/ instead

Every level object is its own file under assets/levels/, which the scene includes by
reference; those files are written by the level tool (skyway-levels build) from the
descriptions in assets/levels/src/.
"""

import json
import pathlib
import re
import sys

import assetgen

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "gameplay"))

import cars  # noqa: E402
import levels  # noqa: E402
import scene_refs  # noqa: E402
import promo  # noqa: E402
import sounds  # noqa: E402
import ui  # noqa: E402
from cpp_constants import MAIN_CAMERA_TAG  # noqa: E402
from levels import obj  # noqa: E402

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def all_levels():
    return [levels.LevelRef(m, e) for m, count in enumerate(levels.level_counts())
            for e in range(count)]


SKIES = ["sky_day", "sky_space", "sky_dusk"]  # entry 1 for Galaxy, entry 2 for dusk rows
LIST_FIELDS = ["levels", "levels2", "levels3", "levels4", "levels5"]
GENERATED = "by tools/make_gameplay_scene.py; edit the script, not this file"


def handler(level_paths):
    refs = {
        "Endpoint": "Endpoint", "boundery": "boundery", "SkyboxMAt": SKIES,
        "ParentImage": "Canvas/ParentImage", "ForDeathMode": "Canvas/ParentImage/ForDeathMode",
        "cash": "Canvas/CoinBar/Cash",
        "RcPanel": "Canvas/rcpanel", "bikepanel": "Canvas/bikepanel",
        "PausePanel": "Canvas/PausePanel", "uianim": "Canvas/rcpanel/SettingsDrawer",
        "addloading": "Canvas/addloading", "FailPanel": "Canvas/FailPanel",
        "CarModle": [m[0] for m in cars.MODELS],
        "CarSelectionPanel": "Canvas/CarSelectionPanel",
        "buybtn": "Canvas/CarSelectionPanel/buybtn",
        "Selectbtn": "Canvas/CarSelectionPanel/Selectbtn",
        "LockImage": "Canvas/CarSelectionPanel/LockImage",
        "CashRequired": "Canvas/CarSelectionPanel/buybtn/CashRequired",
        "PurchasedText": "Canvas/CarSelectionPanel/PurchasedText",
        "LowCashText": "Canvas/CarSelectionPanel/LowCashText",
        "rccam": "CarCamera", "carscam": "ShowroomCamera",
        "cars": [f"Rivals/Rival{k + 1:02d}" for k in range(12)],
    }
    for field, paths in zip(LIST_FIELDS, level_paths):
        refs[field] = paths
    # The drive's keys sit beside the controller whose operations they call; the ghost of
    # the best run beside them, on the finish's clock.
    ghost_run = {"type": "GhostRun", "clock": "Endpoint", "ghost": "Ghost"}
    return obj(ui.HANDLER, [{"type": "GamePlayHandler", **refs}, {"type": "DriveKeys"},
                            ghost_run])


def showroom():
    platform = obj("Platform", [{"type": "BoxCollider", "size": [34, 1, 90]},
                                levels.look("platform", [0.55, 0.57, 0.6, 1])],
                   position=[0, -0.5, -19], static=True)
    spot = obj("CameraSpot", position=[5.5, 2.0, 6.5], rotation=[10, -140, 0])
    return obj("Showroom", children=[platform, spot])


def player_models():
    # Each model is a root object: the pickups and triggers take the root of what touched
    # them as the vehicle, and only the car itself carries the "Player" tag and its body.
    return [cars.player_model(k) for k in range(len(cars.MODELS))]


def rivals():
    out = [cars.rival(k) for k in range(12)]
    # Entry 0 joins at the selection and entry 1 at the "caron" marker; the rest stand on
    # the grid from the start and drive once the selection wakes their drivers.
    for k, car in enumerate(out):
        car["active"] = k >= 2
        for c in car["components"]:
            if c["type"] == "CarAIDriver":
                c["enabled"] = False
    return obj("Rivals", children=out)


def endpoint():
    x, y, z = scene_refs.DEFAULT_FINISH
    fx = [
        obj("FinishCamera", [{"type": "Camera", "fieldOfView": 55}], position=[9, 5, -14],
            rotation=[12, -30, 0], tag=MAIN_CAMERA_TAG, active=False),
        obj("Confetti", [{"type": "ParticleSystem", "effect": "confetti"}], position=[0, 6, 0],
            active=False),
        obj("Fireworks", [{"type": "ParticleSystem", "effect": "fireworks", "loop": True}],
            position=[0, 12, 4], active=False),
        obj("WinSound", [{"type": "AudioSource", "clip": "win", "playOnAwake": True}],
            active=False),
        obj("Arch", [levels.look("finish_arch", [1, 1, 1, 1])]),
    ]
    dp = {"type": "DestinationPoint", "ParkingBar": "Canvas/ParkingBar",
          "CompletePanel": "Canvas/CompletePanel", "rcpanel": "Canvas/rcpanel",
          "PointsPanel": "Canvas/PointsPanel", "addloading": "Canvas/addloading",
          "PBar": "Canvas/ParkingBar/PBar",
          "TimeSlider": "Canvas/PointsPanel/Dialog/TimeSlider",
          "BonusSlider": "Canvas/PointsPanel/Dialog/BonusSlider",
          "StuntsSlider": "Canvas/PointsPanel/Dialog/StuntsSlider",
          "anim": "Endpoint", "rccam": "CarCamera", "bikecam": "CarCamera",
          "finalCam": "Endpoint/FinishCamera", "shashka": "Endpoint/Confetti",
          "Particlesnewwaly": "Endpoint/Fireworks",
          "BBonusText": "Canvas/PointsPanel/Dialog/BBonusText",
          "SStuntsText": "Canvas/PointsPanel/Dialog/SStuntsText",
          "TTimeText": "Canvas/PointsPanel/Dialog/TTimeText",
          "cashEarned": "Canvas/PointsPanel/Dialog/cashEarned",
          "winsound": "Endpoint/WinSound",
          "countSound": "Canvas/PointsPanel/Dialog/CountSound"}
    times = "Canvas/CompletePanel/Dialog/"
    clock = {"type": "FinishClock", "drivingControls": "Canvas/rcpanel",
             "timeText": times + "TimeText", "parText": times + "ParText",
             "bestText": times + "BestText", "newBest": times + "NewBest",
             "medalText": times + "MedalText", "nextMedalText": times + "NextMedalText",
             "hud": ui.HUD.rstrip("/")}
    result = {"type": "RaceResult", "clock": "Endpoint", "placeText": times + "FinishPlace",
              "rivalTimesText": times + "RivalTimes"}
    # The volume reaches below the Endpoint's own position, so a car at the row's finish
    # position is inside it whatever the road's height there.
    return obj("Endpoint", [{"type": "BoxCollider", "size": [18, 9, 4], "center": [0, 3, 0],
                             "isTrigger": True},
                            {"type": "Animator", "controller": "finish"}, dp, clock, result], fx,
               position=[x, y, z], rotation=[0, scene_refs.DEFAULT_FINISH_YAW, 0])


def boundary():
    return obj("boundery", [{"type": "BoxCollider", "size": list(scene_refs.BOUNDARY_SIZE),
                             "isTrigger": True}, levels.fail_volume()],
               position=list(scene_refs.DEFAULT_BOUNDARY))


def cameras():
    return [
        obj("CarCamera", [{"type": "Camera", "fieldOfView": 60, "farClipPlane": 3000},
                          {"type": "ChaseCamera", "distance": 25, "height": 6},
                          {"type": "SmoothFollow1", "enabled": False}],
            tag=MAIN_CAMERA_TAG, active=False, position=[0, 6, -25]),
        obj("ShowroomCamera", [{"type": "Camera", "fieldOfView": 50},
                               {"type": "StoreCamera", "target": "Showroom/CameraSpot"}],
            tag=MAIN_CAMERA_TAG, position=[9, 3.5, 11], rotation=[10, -140, 0]),
    ]


def effects():
    return obj("Effects", children=[
        obj("Blast", [{"type": "ParticleSystem", "effect": "blast"}], active=False),
        obj("FlagSparkle", [{"type": "ParticleSystem", "effect": "sparkle"}], active=False),
    ])


def gameplay_scene(all_levels):
    by_mode = [[lv for lv in all_levels if lv.mode == m] for m in range(5)]
    level_paths = [[lv.path() for lv in group] for group in by_mode]
    groups = [obj(levels.MODE_NAMES[m],
                  children=[{"include": f"levels/{lv.name()}.json"} for lv in group])
              for m, group in enumerate(by_mode)]
    canvas = ui.canvas()
    countdown = obj("Countdown", [{"type": "CountDown", "timeLeft": 4,
                                   "audio": "Canvas/StartingPanel/CountSound",
                                   "StartingPanel": "Canvas/StartingPanel",
                                   "text": "Canvas/StartingPanel/Count"}])
    next(c for c in canvas["children"] if c["name"] == "rcpanel")["children"].append(countdown)
    music = obj("Music", [{"type": "AudioSource", "clip": "gameplay_theme", "loop": True,
                           "volume": 0.6, "playOnAwake": True}])
    document = {"$generated": GENERATED, "settings": {"skybox": SKIES[0]},
                "objects": [handler(level_paths), showroom(), *player_models(), rivals(),
                            obj("Levels", children=groups), endpoint(), boundary(),
                            # Dressed as the chosen car when first shown; no collider, ever.
                            obj("Ghost", active=False), *cameras(),
                            effects(), music, canvas]}
    promo.add_to_gameplay(document, ui.HANDLER)
    sounds.add_to_gameplay(document)
    return document


def dump(document):
    return json.dumps(document, separators=(",", ":")) + "\n"


def outputs():
    return {"scenes/Stunt_GamePlay.json": dump(gameplay_scene(all_levels()))}


def price_rows(header=ROOT / "game/flow/ModelPrices.h"):
    """The rows of the shop's price table, {coins, "label"} each."""
    table = re.search(r"kPrices\[\] = \{(.*?)\n\};", header.read_text(), re.S)
    return re.findall(r"\{\s*\d+\s*,\s*\"[^\"]*\"\s*\}", table.group(1)) if table else []


def unpriced_models():
    """Every model but the free first one is sold: one price row each, in model order."""
    rows = len(price_rows())
    if rows == len(cars.MODELS) - 1:
        return []
    return [f"game/flow/ModelPrices.h has {rows} price rows for the {len(cars.MODELS) - 1} "
            "models on sale in tools/gameplay/cars.py (every model but the first)"]


def main(argv=None):
    return assetgen.run(__doc__, outputs, argv, "make_gameplay_scene.py", also=unpriced_models)


if __name__ == "__main__":
    sys.exit(main())
