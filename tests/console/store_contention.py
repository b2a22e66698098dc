#!/usr/bin/env python3
"""Progress writes while another process holds the store's lock, then a kill:

    store_contention.py SKYWAY [--seconds S]

A second process (Python's sqlite3) holds the write lock of progress.db for 150 ms of
every 180 while a headless game makes five progress writes a frame, for S seconds (3 by
default). The game must keep its frames short (a write waits 4 ms at most for the lock,
and the writes it keeps back are tried again at the next frames), get every write into
the file once the lock is let go, and lose none of them to a SIGKILL after that; the file
must pass PRAGMA integrity_check. Prints the longest frame (wall and CPU) and the longest
write command seen from outside.
"""
import argparse
import os
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

from console_pipe import asker, report

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# A frame may take this long at most: far above the store's 4 ms wait and the 20 ms a frame
# should take, so that a loaded machine does not fail it, and below the holder's 150 ms.
FRAME_BOUND_MS = 100


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("skyway")
    parser.add_argument("--seconds", type=float, default=3.0)
    args = parser.parse_args()
    scratch = tempfile.mkdtemp(prefix="skyway-store-contention-")
    failures = []
    stop = threading.Event()
    try:
        data = os.path.join(scratch, "data")
        packaged = os.path.join(REPO, "tests", "data", "console", "packaged")
        command = [args.skyway, "--headless", "--data-dir", data, "--packaged-dir", packaged]
        subprocess.run(command + ["--script", os.devnull], check=True)  # makes the file
        held = []

        def hold():
            db = sqlite3.connect(os.path.join(data, "progress.db"), timeout=5,
                                 isolation_level=None)
            while not stop.is_set():
                db.execute("BEGIN IMMEDIATE")
                held.append(1)
                time.sleep(0.15)
                db.execute("COMMIT")
                time.sleep(0.03)
            db.close()

        holder = threading.Thread(target=hold)
        holder.start()
        game = subprocess.Popen(command + ["--script", "-"], stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, text=True, bufsize=1)

        ask = asker(game)

        ask("frames 2")
        ask("frame-times")
        started = time.monotonic()
        written, longest_write = 0, 0.0
        errors = []
        while time.monotonic() - started < args.seconds:
            for _ in range(5):
                begun = time.monotonic()
                errors += ask("store set int key%d %d" % (written, written * 7))
                longest_write = max(longest_write, time.monotonic() - begun)
                written += 1
            ask("frames 1")
        figures = ask("frame-times")
        stop.set()
        holder.join()
        # The lock is free: the writes kept back get in at the next frames.
        ask("frames 3")
        game.send_signal(signal.SIGKILL)
        game.wait()
        print("%d writes, lock taken %d times; %s; longest write command %.2f ms" % (
            written, len(held), figures[0] if figures else "no figures", longest_write * 1e3))
        if errors:
            failures.append("writes reported as failed: %s" % errors[:3])
        if len(held) < 2:
            failures.append("the lock was hardly held (%d times)" % len(held))
        longest = float(figures[0].split("longest ")[1].split(" ms")[0]) if figures else 1e9
        if longest > FRAME_BOUND_MS:
            failures.append("a frame took %.1f ms (at most %d)" % (longest, FRAME_BOUND_MS))
        db = sqlite3.connect(os.path.join(data, "progress.db"))
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        if integrity != "ok":
            failures.append("integrity check: " + integrity)
        db.close()
        # Read back through the game, as the player's next start would.
        script = os.path.join(scratch, "read")
        with open(script, "w", encoding="utf-8") as f:
            f.write("".join("store int key%d\n" % i for i in range(written)))
        result = subprocess.run(command + ["--script", script], capture_output=True, text=True)
        values = result.stdout.split()
        lost = [i for i in range(written) if i >= len(values) or values[i] != str(i * 7)]
        if lost:
            failures.append("%d of %d writes lost, the first key%d" % (len(lost), written, lost[0]))
    finally:
        stop.set()
        shutil.rmtree(scratch, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
