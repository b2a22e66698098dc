#!/usr/bin/env python3
"""Runs every asset generator of the game in the order their inputs need.

    python3 tools/make_assets.py               # write every generated file under assets/
    python3 tools/make_assets.py --check       # write nothing; exit 1 naming each stale file
    python3 tools/make_assets.py --out DIR     # write under DIR instead of assets/
    python3 tools/make_assets.py --bin BUILD   # where skyway-levels and make_sample_data are
                                               # (default: build/; `cmake --build --preset
                                               # default --target assets` passes its own)

The level tool lays its tracks out against the gameplay scene's finish and boundary, so it
runs after the scene generators; the sound generator checks every clip a scene or level
names, so it runs last. A --check run goes through the whole chain and names every stale
file before it fails.
"""

import argparse
import pathlib
import subprocess
import sys

import assetgen

TOOLS = pathlib.Path(__file__).resolve().parent

# (name, command): a Python generator of tools/ or a C++ one of the build folder, first to
# last. Each takes the shared flags (--check, --out DIR).
CHAIN = [
    ("pictures", ["py", "make_pictures.py"]),
    ("ad pictures", ["py", "make_ad_pictures.py"]),
    ("icons", ["py", "make_icons.py"]),
    ("sample data", ["bin", "make_sample_data"]),
    ("menu scenes", ["py", "make_menu_scene.py"]),
    ("gameplay scene", ["py", "make_gameplay_scene.py"]),
    ("bike scene", ["py", "make_bike_scene.py"]),
    ("level files", ["bin", "skyway-levels", "build"]),
    ("sounds", ["py", "make_sounds.py"]),
]


def command(step, bin_dir):
    kind, program, *rest = step
    if kind == "py":
        return [sys.executable, str(TOOLS / program), *rest]
    return [str(bin_dir / program), *rest]


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 naming each missing or stale file")
    parser.add_argument("--out", metavar="DIR", type=pathlib.Path,
                        help="write or check under DIR instead of the source tree's assets/")
    parser.add_argument("--bin", metavar="BUILD", type=pathlib.Path,
                        default=assetgen.ROOT / "build",
                        help="the build folder holding skyway-levels and make_sample_data")
    args = parser.parse_args(argv)
    flags = (["--check"] if args.check else []) + \
        (["--out", str(args.out.resolve())] if args.out else [])
    failed = []
    for name, step in CHAIN:
        cmd = command(step, args.bin.resolve()) + flags
        if step[0] == "bin" and not pathlib.Path(cmd[0]).exists():
            print(f"make_assets: {cmd[0]} is not built (cmake --build --preset default "
                  f"--target {step[1]})")
            return 2
        result = subprocess.run(cmd, cwd=assetgen.ROOT, stdout=subprocess.PIPE, text=True)
        # A written folder of levels says how many it wrote; a check says only what is stale.
        if result.stdout and (args.check or result.returncode):
            sys.stdout.write(result.stdout)
        if result.returncode:
            failed.append(name)
    if failed:
        print("make_assets: " + ("stale: " if args.check else "failed: ") + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
