#!/usr/bin/env python3
"""Every screen of the game at every window shape, through the console:

    screen_shapes.py SKYWAY

For each screen the game can be brought to without a window (menus, level panels,
showroom, drive, pause, fail, bonus, complete, the motorbike area, the first screen) and
each window shape (16:9, 4:3, 21:9, portrait), the console's `controls` listing must show
every control wholly on the screen, and no two controls over each other: not a level
button under the banner, not a pedal under the camera drawer, not a bar under the help
button, not the drive's clock under the death-mode bar (the drive's readouts are gauges
too; only gauges side by side in one panel may touch). A control on a control it belongs
to (a close button on its ad) is meant, and so are the controls under a layer drawn over
all of them: a full-screen ad, or the bonus count shown over the completion panel until
it is done.
"""
import json
import os
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# Window size -> the logical screen the UI is laid out on (720 on the shorter side).
SHAPES = {(1280, 720): (1280, 720), (1024, 768): (960, 720), (2560, 1080): (1707, 720),
          (720, 1280): (720, 1280)}
COVERS = ("HouseAds/Interstitial/", "HouseAds/RewardedVideo/", "Canvas/PointsPanel/")

TO_LEVEL = ["frames 2", "click Button@PlayButton", "click Button@RampsMode",
            "click MainMenuHandler.LevelNum[0]"]
SHOWROOM = TO_LEVEL + ["run 5.2", "frames 2"]
DRIVE = SHOWROOM + ["click Button@Selectbtn", "run 5"]
DEATH = ["store set int mode 2", "store set int level_number 0", "load Stunt_GamePlay",
         "frames 2", "click Button@Selectbtn", "run 5"]
# name: (first scene, script to get there, controls that must be listed there)
SCREENS = {
    "menu": ("Stunt_MainMenu", ["frames 2"], ["Canvas/MainPanel/QuitButton"]),
    "modes": ("Stunt_MainMenu", ["frames 2", "click Button@PlayButton", "frames 2"],
              ["Canvas/modeSelection/Cards/MultiMode", "HouseAds/Interstitial/CallToAction"]),
    "quit": ("Stunt_MainMenu", ["frames 2", "click Button@QuitButton", "frames 2"],
             ["Canvas/QuitPanel/Dialog/NoButton"]),
    "loading": ("Stunt_MainMenu", TO_LEVEL + ["frames 3"], ["Canvas/LoadingPanel/loadingbar"]),
    "showroom": ("Stunt_MainMenu", SHOWROOM + ["click Button@CloseInterstitial", "run 1"],
                 ["Canvas/CarSelectionPanel/Selectbtn",
                  "Canvas/CarSelectionPanel/NextModelButton",
                  "Canvas/CarSelectionPanel/PreviousModelButton",
                  "Canvas/CarSelectionPanel/ModelFigures/StatSpeed",
                  "Canvas/CarSelectionPanel/ModelFigures/StatAcceleration",
                  "Canvas/CarSelectionPanel/ModelFigures/StatGrip"]),
    "drive": ("Stunt_MainMenu", DRIVE, ["Canvas/rcpanel/Buttons/Gas",
                                        "Canvas/rcpanel/SettingsDrawer/ControlsButton",
                                        "Canvas/rcpanel/Hud/DriveClock"]),
    "pause": ("Stunt_MainMenu", DRIVE + ["click Button@PauseButton", "frames 2"],
              ["Canvas/PausePanel/Dialog/PauseHomeButton"]),
    "resumed": ("Stunt_MainMenu", DRIVE + ["click Button@PauseButton", "frames 2",
                                           "click Button@PauseResumeButton", "frames 2",
                                           "click Button@CloseInterstitial", "frames 2"],
                ["HouseAds/Banner", "Canvas/rcpanel/Buttons/Right",
                 "Canvas/rcpanel/Buttons/Brake"]),
    "fail": ("Stunt_MainMenu", DRIVE + ["call GamePlayHandler.NewLevelFail", "frames 2"],
             ["Canvas/FailPanel/Dialog/FailVideoButton"]),
    "bonus": ("Stunt_MainMenu", DRIVE + ["autopilot on", "until DestinationPoint.PointsPanel 300",
                                         "frames 2"], ["Canvas/PointsPanel/Dialog/BonusSlider"]),
    "complete": ("Stunt_MainMenu", DRIVE + ["autopilot on",
                                            "until DestinationPoint.CompletePanel 300",
                                            "frames 2"],
                 ["Canvas/CompletePanel/Dialog/CompleteNextButton"]),
    "death": ("Stunt_GamePlay", DEATH, ["Canvas/ParentImage", "Canvas/rcpanel/PauseButton",
                                        "Canvas/rcpanel/Hud/DriveClock",
                                        "Canvas/rcpanel/Hud/DriveSpeed"]),
    "bike": ("Bike_Playground", ["frames 3"], ["TouchControls/JoyRight",
                                               "TouchControls/Button_rev"]),
    "first": ("Stunt_Start", ["frames 3", "run 1"], []),
}
for mode, (card, field, count) in enumerate([("RampsMode", "LevelNum", 25),
                                             ("ImpossibleMode", "levelnum2", 20),
                                             ("DeathMode", "levelnum3", 6),
                                             ("GalaxyMode", "levelnum4", 4),
                                             ("MultiMode", "levelnum5", 12)]):
    SCREENS["levels " + card] = ("Stunt_MainMenu", [
        "frames 2", "click Button@PlayButton", "click Button@CloseInterstitial",
        "click Button@" + card, "frames 2"], ["MainMenuHandler.%s[%d]" % (field, count - 1)])

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def on_a_cover(path):
    return path.startswith(COVERS)


def parent(control):
    return control["path"].rpartition("/")[0]


def related(a, b):
    return a.startswith(b + "/") or b.startswith(a + "/")


def overlap(a, b):
    ax0, ay0, ax1, ay1 = a
    bx0, by0, bx1, by1 = b
    return ax0 < bx1 and bx0 < ax1 and ay0 < by1 and by0 < ay1


def check_listing(where, size, controls):
    width, height = size
    for c in controls:
        x0, y0, x1, y1 = c["rect"]
        check(x0 >= 0 and y0 >= 0 and x1 <= width and y1 <= height and x1 > x0 and y1 > y0,
              "%s: %s %s is not wholly on the %dx%d screen" % (where, c["path"], c["rect"],
                                                               width, height))
    for i, a in enumerate(controls):
        for b in controls[i + 1:]:
            if related(a["path"], b["path"]):
                continue
            if a["kind"] == "bar" and b["kind"] == "bar" and parent(a) == parent(b):
                continue  # gauges side by side in their own panel draw no presses
            if on_a_cover(a["path"]) != on_a_cover(b["path"]):
                continue
            check(not overlap(a["rect"], b["rect"]),
                  "%s: %s %s and %s %s overlap" % (where, a["path"], a["rect"], b["path"],
                                                   b["rect"]))


def run(skyway, scene, lines):
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, "script")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        result = subprocess.run(
            [skyway, "--headless", "--script", script, "--data-dir", os.path.join(tmp, "data"),
             "--packaged-dir", os.path.join(REPO, "assets"), "--seed", "1", "--scene", scene],
            capture_output=True, text=True, timeout=600)
        return result.stdout.splitlines()


def main():
    skyway = sys.argv[1]
    for name, (scene, lines, expected) in SCREENS.items():
        # A returning player: every Ramps level open, and a first level finished, so the
        # interstitials that cover some screens come when asked.
        script = ["store set int Rampsprogress 24", "store set int firstLevelFinished 1"] + lines
        probes = [e for e in expected if "." in e]
        for (w, h) in SHAPES:
            script += ["screen %d %d" % (w, h), "frames 1", "screen", "controls"]
            script += ["visible " + p for p in probes]
        out = [line for line in run(skyway, scene, script)
               if line not in ("clicked", "ignored", "true T") and not line.startswith("true ")]
        # Per shape: the screen's size, the listing, then the probes' answers.
        step = 2 + len(probes)
        check(len(out) == step * len(SHAPES), "%s: unexpected output %s" % (name, out[:6]))
        if len(out) != step * len(SHAPES):
            continue
        for k, (shape, logical) in enumerate(SHAPES.items()):
            where = "%s at %dx%d" % (name, *shape)
            size, listing = out[k * step], out[k * step + 1]
            check(size == "%d %d" % logical, "%s: screen %s, not %d %d" % (where, size, *logical))
            controls = json.loads(listing)
            paths = {c["path"] for c in controls}
            for e in expected:
                if "." not in e:
                    check(e in paths, "%s: %s is not shown" % (where, e))
            for answer, probe in zip(out[k * step + 2:k * step + step], probes):
                check(answer == "true", "%s: %s is not shown" % (where, probe))
            check_listing(where, logical, controls)
    print("%d problem(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
