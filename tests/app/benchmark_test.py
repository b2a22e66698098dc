#!/usr/bin/env python3
"""skyway --benchmark headless: the JSON it prints, its text, and its exit status.

Usage: benchmark_test.py <skyway> <skyway-levels> <assets>

A short level is driven headless to its finish; the figures must be there with the right
types, hang together (frames, steps and game seconds as `prove` drives the same level;
min <= median <= p99 <= max), and a level that does not exist must be refused.
"""
import json
import subprocess
import sys


def run(*args):
    return subprocess.run(list(args), capture_output=True, text=True, timeout=300)


def main():
    skyway, levels, assets = sys.argv[1:4]
    faults = []

    def check(ok, what):
        if not ok:
            faults.append(what)

    level = "Ramps02"
    done = run(skyway, "--benchmark", level, "--headless", "--json", "--packaged-dir", assets)
    check(done.returncode == 0, f"exit {done.returncode}: {done.stderr}")
    figures = json.loads(done.stdout)
    shape = {
        "level": str, "shown": str, "width": int, "height": int, "seed": int,
        "finished": bool, "failure": str, "frames": int, "game_seconds": float,
        "steps": int, "wall_seconds": float, "cpu_seconds": float, "frame_ms": dict,
        "ours_ms": float, "driver_ms": float, "cpu_ms": float, "ours_share": float,
    }
    check(list(figures) == list(shape), f"keys {list(figures)}")
    for key, kind in shape.items():
        value = figures.get(key)
        # JSON has one number type; a whole float may print as an integer.
        fits = isinstance(value, kind) or (kind is float and isinstance(value, int)
                                           and not isinstance(value, bool))
        check(fits, f"{key} is {value!r}, not {kind.__name__}")
    times = figures["frame_ms"]
    check(list(times) == ["min", "median", "p99", "max"], f"frame_ms keys {list(times)}")
    check(0 < times["min"] <= times["median"] <= times["p99"] <= times["max"],
          f"frame times out of order: {times}")
    check(figures["level"] == level and figures["shown"] == "headless", str(figures))
    check(figures["finished"] and figures["failure"] == "", "did not finish")
    check(figures["seed"] == 1, "not the fixed seed")
    check(figures["driver_ms"] == 0 and figures["ours_share"] == 1, "a driver, headless")
    check(figures["frames"] >= figures["steps"] > 0, "frames and steps")
    # The same drive as prove's: the runner's set-up, to the step.
    prove = run(levels, "prove", "--json", level)
    check(prove.returncode == 0, f"prove exit {prove.returncode}")
    proved = json.loads(prove.stdout)[0]
    check(figures["steps"] == proved["steps"], f"steps {figures['steps']} != {proved['steps']}")
    check(abs(figures["game_seconds"] - proved["seconds"]) < 1e-9, "game seconds")
    # The whole drive is timed: its frames cannot take longer than the run. Only the shortest
    # frame bounds that soundly: the median is above the mean when most frames take their
    # full time and a few none (a loaded or sanitized run gets there).
    check(times["min"] * figures["frames"] / 1e3 <= figures["wall_seconds"] * 1.01,
          "frames longer than the run")
    check(times["min"] <= times["median"] <= times["p99"] <= times["max"], "frame time order")

    text = run(skyway, "--benchmark", level, "--headless", "--packaged-dir", assets)
    check(text.returncode == 0, "text run")
    check(text.stdout.startswith(f"Skyway Stunts benchmark: {level}, headless, seed 1\nfinished\n"),
          f"text: {text.stdout!r}")
    check("frame ms: min " in text.stdout and "p99" in text.stdout, "text figures")

    for bad, status in (("Nowhere01", 2), ("Death", 2)):
        refused = run(skyway, "--benchmark", bad, "--headless", "--packaged-dir", assets)
        check(refused.returncode == status and refused.stdout == "",
              f"{bad}: exit {refused.returncode}, {refused.stdout!r}")
    alone = run(skyway, "--json")
    check(alone.returncode == 2, "--json without --benchmark")

    for fault in faults:
        print("FAIL:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
