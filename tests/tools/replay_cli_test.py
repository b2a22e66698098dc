#!/usr/bin/env python3
"""The level tool's replay command from outside: replay_cli_test.py --bin BUILD_DIR

A recorded drive verifies (exit 0, "same:"); a replay from other level data or another
version says so and exits 3; a file that is not a replay, or is cut short, exits 2 with the
reason; wrong words exit 2 with the usage."""
import argparse
import pathlib
import subprocess
import sys
import tempfile

failures = []


def run(tool, *args):
    return subprocess.run([str(tool), "replay", *map(str, args)], capture_output=True,
                          text=False, timeout=120)


def expect(what, result, code, text):
    out = (result.stdout + result.stderr).decode("utf-8", "replace")
    if result.returncode != code or text not in out:
        failures.append(f"{what}: exit {result.returncode} (wanted {code}), "
                        f"output {out!r} (wanted {text!r})")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", required=True, type=pathlib.Path)
    tool = parser.parse_args().bin / "skyway-levels"
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        good = folder / "galaxy.rpl"
        expect("record", run(tool, good, "--record", "Galaxy01"), 0, "Galaxy01: finished")
        expect("verify", run(tool, good, "--verify"), 0, "same: finished at step")
        data = good.read_bytes()
        header, _, body = data.partition(b"\ndata ")

        def changed(name, old, new):
            path = folder / name
            path.write_bytes(header.replace(old, new, 1) + b"\ndata " + body)
            return path

        digest = header.split(b"\ndigest ")[1][:64]
        other = (b"0" if digest[:1] != b"0" else b"1") + digest[1:]
        expect("other level data", run(tool, changed("d.rpl", digest, other), "--verify"), 3,
               "the level's data changed since the replay was recorded")
        expect("other version", run(tool, changed("v.rpl", b"\nversion ", b"\nversion 9"),
                                    "--verify"), 3, "recorded by version 9")
        cut = folder / "cut.rpl"
        cut.write_bytes(data[: len(data) // 2])
        expect("cut short", run(tool, cut, "--verify"), 2, "does not decompress")
        text = folder / "text.rpl"
        text.write_bytes(b"hello\n")
        expect("not a replay", run(tool, text, "--verify"), 2, "not a replay file")
        expect("missing file", run(tool, folder / "none.rpl", "--verify"), 2, "cannot read")
        expect("no mode chosen", run(tool, good), 2, "usage: skyway-levels replay")
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
