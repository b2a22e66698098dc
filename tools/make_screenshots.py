#!/usr/bin/env python3
"""Takes the screenshots the desktop's software centres show of the game: runs the game in
a real window under a virtual display with a console script and keeps what it draws.

    python3 tools/make_screenshots.py                 # writes packaging/screenshots/
    python3 tools/make_screenshots.py --bin BUILD     # the skyway of another build folder
    python3 tools/make_screenshots.py --out DIR       # writes DIR instead

Mesa's software renderer draws them, so they change with the driver's version as well as
with the game: they are taken when the look of the game changes, not checked for
freshness. The window is 1280 x 720, the size the metadata names.
"""

import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parent.parent
WIDTH, HEIGHT = 1280, 720

# (file, the console lines that lead to it). Each shot
# is its own run from a fresh data folder, so it shows what a first start shows.
SHOTS = [
    ("main-menu.png", [
        "frames 3",
    ]),
    ("levels.png", [
        "store set int firstLevelFinished 0",
        "frames 3",
        "click Button@PlayButton",
        "frames 3",
        "click Button@ImpossibleMode",
        "frames 3",
    ]),
    ("drive.png", [
        "store set int mode 1",
        "store set int level_number 3",
        "load Stunt_GamePlay",
        "frames 2",
        "click Button@Selectbtn",
        "autopilot on",
        "run 9",
    ]),
]


def take(skyway, shot, lines, out, scratch, display):
    script = scratch / (shot + ".script")
    script.write_text("\n".join(lines + [f"screenshot {out / shot}", "quit"]) + "\n")
    command = [str(skyway), "--script", str(script), "--data-dir", str(scratch / shot),
               "--packaged-dir", str(ROOT / "assets"), "--seed", "7", "--width", str(WIDTH),
               "--height", str(HEIGHT), "--no-vsync", "--mute", "--scene", "Stunt_MainMenu"]
    if display:
        env = {"DISPLAY": display}
    else:
        command = ["xvfb-run", "-a", "-s", f"-screen 0 {WIDTH}x{HEIGHT}x24"] + command
        env = {}
    result = subprocess.run(command, env={**os.environ, **env}, capture_output=True,
                            text=True, timeout=300)
    if result.returncode or not (out / shot).exists():
        sys.stderr.write(f"make_screenshots: {shot} failed:\n{result.stdout}{result.stderr}")
        return False
    return True


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", type=pathlib.Path, default=ROOT / "build",
                        help="the build folder holding skyway (default: build/)")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "packaging" / "screenshots",
                        help="where the pictures go (default: packaging/screenshots/)")
    parser.add_argument("--display", help="an X display to use instead of starting one")
    args = parser.parse_args(argv)
    skyway = args.bin.resolve() / "skyway"
    if not skyway.exists():
        print(f"make_screenshots: {skyway} is not built")
        return 2
    if not args.display and not shutil.which("xvfb-run"):
        print("make_screenshots: needs xvfb-run (Debian's xvfb) or --display")
        return 2
    args.out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as scratch:
        ok = all([take(skyway, shot, lines, args.out.resolve(), pathlib.Path(scratch),
                       args.display) for shot, lines in SHOTS])
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
