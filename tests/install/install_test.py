#!/usr/bin/env python3
"""An install into a scratch prefix, and the installed game run from there:
install_test.py --build BUILD_DIR

`cmake --install` lays out exactly the game, its level tool, the packaged data, the
launcher entry, the icons, the metadata and the manual page (no test, benchmark or fuzz
binary). The installed game and level tool, started from a folder outside the source tree,
read the installed data (a marked copy of the menu scene, a level description removed
from it), drive a level to its finish, and keep the player's data under XDG_DATA_HOME,
writing nothing under the prefix. The manual page lists every option of --help; the
metadata's version is the game's and its screenshots are the committed pictures; the
validators pass when they are installed."""
import argparse
import os
import pathlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

ROOT = pathlib.Path(__file__).resolve().parents[2]
APP_ID = "com.skyway.stunts"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def run(cmd, cwd, env=None, stdin=None):
    return subprocess.run([str(c) for c in cmd], cwd=cwd, env=env, input=stdin,
                          capture_output=True, text=True, timeout=300)


def png_size(path):
    head = path.read_bytes()[:24]
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


def files_under(folder):
    return sorted(str(p.relative_to(folder)) for p in folder.rglob("*") if p.is_file())


def check_layout(prefix):
    installed = files_under(prefix)
    outside_data = [f for f in installed if not f.startswith("share/skyway/")]
    expected = sorted([
        "bin/skyway", "bin/skyway-levels",
        f"share/applications/{APP_ID}.desktop",
        f"share/icons/hicolor/64x64/apps/{APP_ID}.png",
        f"share/icons/hicolor/128x128/apps/{APP_ID}.png",
        f"share/icons/hicolor/256x256/apps/{APP_ID}.png",
        f"share/icons/hicolor/scalable/apps/{APP_ID}.svg",
        f"share/metainfo/{APP_ID}.metainfo.xml",
        "share/man/man6/skyway.6",
    ])
    check(outside_data == expected, f"the files outside share/skyway/ are {outside_data}")
    data = files_under(prefix / "share" / "skyway")
    check(data == files_under(ROOT / "assets"),
          "share/skyway/ holds exactly the asset folder's files")
    for size in (64, 128, 256):
        icon = prefix / f"share/icons/hicolor/{size}x{size}/apps/{APP_ID}.png"
        check(icon.exists() and png_size(icon) == (size, size),
              f"the {size} px icon is a {size} x {size} PNG: {png_size(icon)}")
    svg = ElementTree.parse(prefix / f"share/icons/hicolor/scalable/apps/{APP_ID}.svg")
    check(svg.getroot().tag.endswith("svg"), "the scalable icon is an SVG document")


def check_metadata(prefix):
    skyway = prefix / "bin" / "skyway"
    version = run([skyway, "--version"], prefix).stdout.split()[-1:]
    meta = ElementTree.parse(prefix / f"share/metainfo/{APP_ID}.metainfo.xml").getroot()
    releases = [r.get("version") for r in meta.iter("release")]
    check(releases[:1] == version,
          f"the metadata's newest release {releases[:1]} is the game's version {version!r}")
    launchable = [e.text for e in meta.iter("launchable")]
    check(launchable == [f"{APP_ID}.desktop"], f"the metadata launches {launchable}")
    images = list(meta.iter("image"))
    check(len(images) >= 1, "the metadata names screenshots")
    for image in images:
        name = image.text.rsplit("/", 1)[-1]
        picture = ROOT / "packaging" / "screenshots" / name
        size = png_size(picture) if picture.exists() else None
        check(size == (int(image.get("width")), int(image.get("height"))),
              f"screenshot {name} is committed at the size the metadata gives: {size}")
    entry = (prefix / f"share/applications/{APP_ID}.desktop").read_text()
    check(f"Icon={APP_ID}\n" in entry and "Exec=skyway\n" in entry,
          "the launcher entry starts skyway with the installed icon")

    helped = run([skyway, "--help"], prefix).stdout
    options = sorted(set(re.findall(r"--[a-z][a-z-]*", helped)))
    manual = (prefix / "share/man/man6/skyway.6").read_text().replace("\\-", "-")
    missing = [o for o in options if o not in manual]
    check(len(options) > 5 and not missing,
          f"the manual page has every option of --help; missing {missing}")


def check_runs(prefix, scratch):
    skyway, levels = prefix / "bin" / "skyway", prefix / "bin" / "skyway-levels"
    data = prefix / "share" / "skyway"
    # A mark only the installed copy carries: a game reading the source tree's data would
    # show the real title.
    scene = data / "scenes" / "Stunt_MainMenu.json"
    text = scene.read_text()
    check('"SKYWAY STUNTS"' in text, "the installed menu scene has the title")
    scene.write_text(text.replace('"SKYWAY STUNTS"', '"INSTALLED COPY"', 1))
    (data / "levels" / "src" / "Ramps02.lvl").unlink()
    before = files_under(prefix)

    outside = scratch / "elsewhere"
    outside.mkdir()
    env = {k: v for k, v in os.environ.items() if k != "XDG_DATA_HOME"}
    env["XDG_DATA_HOME"] = str(scratch / "xdg")
    script = "\n".join([
        "frames 2", "text Text@Label",
        "store set int mode 0", "store set int level_number 0",
        "load Stunt_GamePlay", "frames 2", "click Button@Selectbtn", "autopilot on",
        "until DestinationPoint.CompletePanel 300", "store int compare", "quit"]) + "\n"
    game = run([skyway, "--headless", "--script", "-", "--seed", "5",
                "--scene", "Stunt_MainMenu"], outside, env, script)
    lines = game.stdout.splitlines()
    check(game.returncode == 0, f"the installed game's script runs: {game.returncode}\n"
          f"{game.stdout}{game.stderr[-2000:]}")
    check(lines[:1] == ["INSTALLED COPY"], f"the installed game reads the installed data: "
          f"{lines[:1]}")
    check(len(lines) == 4 and lines[1] == "clicked" and lines[2].startswith("true ")
          and lines[3] == "1", f"the installed game drives Ramps01 to its finish: {lines}")
    kept = scratch / "xdg" / "skyway-stunts"
    check((kept / "progress.db").is_file() and (kept / "skyway.log").is_file(),
          "the player's data is under $XDG_DATA_HOME/skyway-stunts")

    checked = run([levels, "check", "Ramps01"], outside)
    check(checked.returncode == 0, f"the installed level tool checks a level: {checked.stdout}"
          f"{checked.stderr}")
    gone = run([levels, "check", "Ramps02"], outside)
    check(gone.returncode != 0 and str(data / "levels" / "src") in gone.stdout + gone.stderr,
          f"the installed level tool reads the installed descriptions: {gone.stdout}"
          f"{gone.stderr}")
    proved = run([levels, "prove", "Ramps01"], outside)
    check(proved.returncode == 0 and "1 finished" in proved.stdout,
          f"the installed level tool drives a level: {proved.stdout}{proved.stderr}")
    check(files_under(prefix) == before, "the runs wrote nothing under the prefix")
    check(not any(outside.iterdir()), "the runs wrote nothing in the working folder")


def check_validators(prefix):
    validators = [
        ("desktop-file-validate", prefix / f"share/applications/{APP_ID}.desktop"),
        ("appstreamcli", "validate", "--no-net", "--pedantic",
         prefix / f"share/metainfo/{APP_ID}.metainfo.xml"),
        ("groff", "-z", "-man", "-ww", prefix / "share/man/man6/skyway.6"),
    ]
    for command in validators:
        if not shutil.which(command[0]):
            print(f"skipped: {command[0]} is not installed (scripts/install-deps.sh)")
            continue
        result = run(command, prefix)
        check(result.returncode == 0 and not result.stderr.strip(),
              f"{command[0]} passes: {result.stdout}{result.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", type=pathlib.Path, required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as scratch:
        scratch = pathlib.Path(scratch)
        prefix = scratch / "prefix"
        installed = run(["cmake", "--install", args.build.resolve(), "--prefix", prefix], scratch)
        if installed.returncode:
            print(f"FAIL: cmake --install: {installed.stdout}{installed.stderr}")
            return 1
        check_layout(prefix)
        check_metadata(prefix)
        check_validators(prefix)
        check_runs(prefix, scratch)
    print(f"{'FAILED' if failures else 'passed'}: {len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
