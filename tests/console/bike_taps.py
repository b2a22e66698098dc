#!/usr/bin/env python3
"""Taps on the motorbike's reverse key, through the console:

    bike_taps.py SKYWAY

At a standstill every C tap toggles reverse. A tap lasts one frame, and at 144 frames a
second two frames in three run no physics step, so a tap must wait in the input hub until a
step has read it. A hundred taps, one every three frames (the taps drift across the steps,
so they land on every phase of them), must give a hundred toggles; at 60 frames a second
likewise. Taps held for no more than a frame at a time, once a frame, still each count.
"""
import os
import subprocess
import sys
import tempfile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TAPS = 100
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def run(skyway, fps, gap):
    """The reverse flag after each of TAPS taps at fps, gap frames after each tap's frame."""
    lines = ["fps %d" % fps, "run 3", "get BikeController.bikeSpeed"]
    for _ in range(TAPS):
        lines += ["key down c", "frames 1", "key up c", "frames %d" % gap,
                  "get BikeController.isReverseOn"]
    lines += ["get BikeController.bikeSpeed", "quit"]
    with tempfile.TemporaryDirectory() as data:
        script = os.path.join(data, "taps.txt")
        with open(script, "w") as f:
            f.write("\n".join(lines) + "\n")
        done = subprocess.run(
            [skyway, "--headless", "--script", script, "--data-dir", data, "--packaged-dir",
             os.path.join(REPO, "assets"), "--scene", "Bike_Playground", "--seed", "1"],
            capture_output=True, text=True, timeout=120)
    out = done.stdout.split("\n")
    check(done.returncode == 0, "%d fps: the run succeeds (%d): %s" %
          (fps, done.returncode, done.stdout[-300:]))
    return out


def main():
    skyway = sys.argv[1]
    for fps, gap in ((144, 2), (60, 1)):
        out = run(skyway, fps, gap)
        if len(out) < TAPS + 2:
            check(False, "%d fps: %d lines of output" % (fps, len(out)))
            continue
        check(out[0] == "0", "%d fps: the bike stands still before the taps (%s)" % (fps, out[0]))
        seen = out[1:TAPS + 1]
        expected = ["true" if k % 2 == 0 else "false" for k in range(TAPS)]
        lost = [k + 1 for k in range(TAPS) if seen[k] != expected[k]]
        toggles = sum(1 for k in range(TAPS) if seen[k] != (seen[k - 1] if k else "false"))
        check(not lost, "%d fps: every tap toggles reverse; %d of %d did, first wrong after "
              "tap %s" % (fps, toggles, TAPS, lost[:1]))
        check(out[TAPS + 1] == "0", "%d fps: still standing after the taps (%s)" %
              (fps, out[TAPS + 1]))
    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("bike_taps.py: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
