"""The command line every asset generator of the game shares.

    python3 tools/make_X.py              # write its files under assets/
    python3 tools/make_X.py --check      # write nothing; exit 1 naming each stale file
    python3 tools/make_X.py --out DIR    # write under DIR instead of assets/
    python3 tools/make_X.py --help       # usage; writes nothing

A generator hands `run` the files it makes, as paths relative to the assets folder with their
bytes (or text); this module decides whether they are written or compared. The generators
read their inputs from the source tree whatever --out says, so a run into a scratch folder
makes exactly what the committed assets should hold.
"""

import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"


def _as_bytes(data):
    return data.encode() if isinstance(data, str) else data


def parse(doc, argv=None):
    """The generator's arguments: `check` (bool) and `out` (the assets folder to use)."""
    lines = (doc or "").strip().splitlines()
    parser = argparse.ArgumentParser(
        description=lines[0] if lines else None,
        epilog="\n".join(lines[1:]) or None,
        formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true",
                        help="write nothing; exit 1 and name each file that is missing or "
                             "differs from what this generator makes")
    parser.add_argument("--out", metavar="DIR", type=pathlib.Path, default=ASSETS,
                        help="the assets folder to write or check (default: %s)"
                             % ASSETS.relative_to(ROOT))
    return parser.parse_args(argv)


def stale_files(files, out):
    """The relative paths in `files` whose file under `out` is missing or differs."""
    stale = []
    for rel, data in sorted(files.items()):
        path = out / rel
        try:
            same = path.read_bytes() == _as_bytes(data)
        except OSError:
            same = False
        if not same:
            stale.append(rel)
    return stale


def write_files(files, out):
    for rel, data in sorted(files.items()):
        path = out / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(_as_bytes(data))


def shown(out, rel):
    """How a file is named in messages: from the source tree when it is under it."""
    path = (out / rel).resolve()
    try:
        return str(path.relative_to(ROOT))
    except ValueError:
        return str(path)


def run(doc, make, argv=None, script=None, also=None):
    """Parses the command line, calls `make()` for {relative path: bytes or text} and writes
    or checks those files. `also()`, when given, lists faults of the generator's inputs that
    fail either way. Returns the exit code: 1 when --check found a stale file or `also` a
    fault."""
    args = parse(doc, argv)
    files = make()
    faults = also() if also else []
    for fault in faults:
        print(fault)
    if not args.check:
        write_files(files, args.out)
        return 1 if faults else 0
    stale = stale_files(files, args.out)
    script = script or pathlib.Path(sys.argv[0]).name
    for rel in stale:
        print(f"stale or missing: {shown(args.out, rel)} (run python3 tools/{script})")
    return 1 if stale or faults else 0
