#!/usr/bin/env python3
"""Levels are counted from their description files: level_count_test.py --bin BUILD_DIR

In a copy of the tree, a new description file alone gives the gameplay scene its level
object and the main menu its button, and the level tool's build then fails naming the mode
whose table has no row for it (the table is compiled into the game, so a copy cannot add
the row). A gap in a mode's numbering stops the scene generators. The untouched copy's
scenes and level files are fresh."""
import argparse
import json
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def copy_tree(to):
    # What the scene generators and the level tool read: their own code, the assets and the
    # headers they take facts from.
    for part in ("tools", "assets", "game"):
        shutil.copytree(ROOT / part, to / part, ignore=shutil.ignore_patterns("__pycache__"))
    for header in ("engine/core/Tags.h",):
        (to / header).parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(ROOT / header, to / header)


def run(*cmd):
    return subprocess.run([str(c) for c in cmd], capture_output=True, text=True)


def level_buttons(menu, panel):
    """The level buttons of a mode's panel in the main menu scene."""
    found = []

    def visit(objects, inside):
        for o in objects:
            here = inside or o.get("name") == panel
            if here and o.get("name", "").startswith("Level") and any(
                    c.get("type") == "Button" for c in o.get("components", [])):
                found.append(o["name"])
            visit(o.get("children", []), here)

    visit(json.loads(menu.read_text())["objects"], False)
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", type=pathlib.Path, required=True)
    args = parser.parse_args()
    levels_tool = args.bin / "skyway-levels"
    with tempfile.TemporaryDirectory() as tmp:
        tree = pathlib.Path(tmp)
        copy_tree(tree)
        py = [sys.executable]
        gameplay = py + [tree / "tools/make_gameplay_scene.py"]
        menu = py + [tree / "tools/make_menu_scene.py"]
        scene = tree / "assets/scenes/Stunt_GamePlay.json"
        menu_scene = tree / "assets/scenes/Stunt_MainMenu.json"

        for name, cmd in (("gameplay", gameplay), ("menu", menu),
                          ("levels", [levels_tool, "build", "--root", tree])):
            fresh = run(*cmd, "--check")
            check(fresh.returncode == 0, f"the copy's {name} files are fresh: {fresh.stdout}")
        ramps_before = level_buttons(menu_scene, "Ramptrack")
        check(len(ramps_before) > 0, "the menu's Ramps panel has level buttons")

        src = tree / "assets/levels/src"
        last = sorted(src.glob("Ramps*.lvl"))[-1]
        number = int(last.stem[len("Ramps"):]) + 1
        added = src / f"Ramps{number:02d}.lvl"
        shutil.copy(last, added)
        for name, cmd in (("gameplay", gameplay), ("menu", menu)):
            wrote = run(*cmd)
            check(wrote.returncode == 0, f"the {name} scene is written: {wrote.stdout}")
        text = scene.read_text()
        check(f"levels/{added.stem}.json" in text and f"Levels/Ramps/{added.stem}" in text,
              "the gameplay scene includes the new level and lists it for the controller")
        check(len(level_buttons(menu_scene, "Ramptrack")) == len(ramps_before) + 1,
              "the main menu has a button more for Ramps")
        built = run(levels_tool, "build", "--root", tree)
        check(built.returncode == 1 and "Ramps: the table has" in built.stdout
              and f"the scene lists {number} levels" in built.stdout,
              "the level build fails naming the mode without a table row: " + built.stdout[-300:])

        added.rename(src / f"Ramps{number + 1:02d}.lvl")
        gap = run(*gameplay, "--check")
        check(gap.returncode != 0 and "numbered" in gap.stderr + gap.stdout,
              "a gap in the numbering stops the gameplay generator: " + gap.stderr[-300:])

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("level counts: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
