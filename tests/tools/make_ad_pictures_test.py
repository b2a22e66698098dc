#!/usr/bin/env python3
"""Runs the house-ad picture generator: make_ad_pictures_test.py SOURCE_DIR

What it writes must be exactly the committed pictures, and --check must name a picture that
is missing or differs (and pass when none does)."""
import filecmp
import os
import subprocess
import sys
import tempfile

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def main():
    root = sys.argv[1]
    tool = os.path.join(root, "tools", "make_ad_pictures.py")
    committed = os.path.join(root, "assets", "pictures", "ads")

    def run(*args):
        return subprocess.run([sys.executable, tool] + list(args), capture_output=True, text=True)

    with tempfile.TemporaryDirectory() as scratch:
        assets = os.path.join(scratch, "assets")
        out = os.path.join(assets, "pictures", "ads")
        wrote = run("--out", assets)
        check(wrote.returncode == 0, "a run writes its pictures: " + wrote.stderr.strip())
        names = sorted(n for n in os.listdir(committed) if n.endswith(".png"))
        check(names and sorted(os.listdir(out)) == names,
              "it writes the committed set of pictures: %s" % sorted(os.listdir(out)))
        for name in names:
            check(filecmp.cmp(os.path.join(out, name), os.path.join(committed, name),
                              shallow=False),
                  name + " is what the generator draws (run tools/make_ad_pictures.py)")

        fresh = run("--check", "--out", assets)
        check(fresh.returncode == 0 and fresh.stdout == "",
              "--check passes on what it wrote: " + fresh.stdout.strip())

        # One picture changed and one gone: both named, nothing written.
        with open(os.path.join(out, "banner.png"), "ab") as f:
            f.write(b"\0")
        os.remove(os.path.join(out, "icon.png"))
        stale = run("--check", "--out", assets)
        check(stale.returncode == 1, "--check fails on a stale folder")
        check("banner.png" in stale.stdout and "icon.png" in stale.stdout
              and "close.png" not in stale.stdout,
              "--check names exactly the stale pictures: " + stale.stdout.strip())
        check(not os.path.exists(os.path.join(out, "icon.png")), "--check writes nothing")

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("make_ad_pictures.py: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
