#!/usr/bin/env python3
"""Holds every source file to the module boundaries the build declares.

  check_includes.py --root SOURCE_DIR --modules MODULE_LIST [FILE...]

MODULE_LIST has one line per module:
  <target> folders=<dir>,... public=<module>,... private=<module>,...

A file of a module may include the headers of its own module, of the modules it links
and of their public dependencies (as far down as they go) - the include access CMake
gives through linking. Besides:
  - no header of ours includes a Bullet header, except the physics module's internal
    headers (under engine/physics/internal/, or named *Impl.h / *Internal.h there);
  - no file of a module other than physics includes a Bullet header;
  - no file outside engine/physics includes those internal headers;
  - nothing under engine/ (nor its tests, tests/engine/) includes a file under packages/
    (or tests/packages/): the engine is ours and plain English, the packages (the car
    package, the ad stand-in) keep the names they came with and build on the engine,
    never the other way round;
  - a module of engine/ or packages/ is one folder named as the module: skyway_<name>
    is built from <root>/<name> (and its subfolders) alone.
Without FILE arguments every C++ file under the root's source folders is checked.
Prints one line per fault and exits 1 when there is any.
"""

import argparse
import re
import sys
from pathlib import Path

SOURCE_FOLDERS = ["engine", "packages", "game", "promo", "frontend", "app", "tests", "bench",
                  "tools", "fuzz"]
CPP_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
HEADER_SUFFIXES = {".h", ".hpp"}
PHYSICS = "engine/physics/"
ENGINE = "engine/"
PACKAGES = "packages/"
ENGINE_SIDE = (ENGINE, "tests/" + ENGINE)
PACKAGE_SIDE = (PACKAGES, "tests/" + PACKAGES)
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]')


def is_bullet(name):
    """Whether an include names a Bullet header (any of its folders or bt*.h files)."""
    first = name.split("/")[0]
    base = name.rsplit("/", 1)[-1]
    return (first.lower().startswith("bullet") or first == "LinearMath"
            or (base.startswith("bt") and base.endswith(".h")))


def is_physics_internal(path):
    """Whether a path (relative to the root) is an internal header of the physics module."""
    if not path.startswith(PHYSICS):
        return False
    base = path.rsplit("/", 1)[-1]
    return (path.startswith(PHYSICS + "internal/") or base.endswith("Impl.h")
            or base.endswith("Internal.h"))


class Modules:
    def __init__(self, text):
        self.folders = {}  # module -> its folders
        self.public = {}
        self.private = {}
        for line in text.splitlines():
            words = line.split()
            if not words:
                continue
            fields = dict(w.split("=", 1) for w in words[1:])
            name = words[0]
            self.folders[name] = [f.rstrip("/") for f in fields.get("folders", "").split(",") if f]
            self.public[name] = [m for m in fields.get("public", "").split(",") if m]
            self.private[name] = [m for m in fields.get("private", "").split(",") if m]

    def owner(self, path):
        """The module a path (relative to the root) belongs to, or None."""
        best = None
        for name, folders in self.folders.items():
            for folder in folders:
                if path.startswith(folder + "/") and (best is None or len(folder) > best[1]):
                    best = (name, len(folder))
        return best[0] if best else None

    def reachable(self, name):
        """The modules whose headers a file of `name` may include."""
        seen = {name}
        todo = list(self.public.get(name, [])) + list(self.private.get(name, []))
        while todo:
            module = todo.pop()
            if module in seen:
                continue
            seen.add(module)
            todo.extend(self.public.get(module, []))
        return seen


def check_file(root, path, modules):
    """The faults of one file (path relative to the root)."""
    faults = []
    owner = modules.owner(path)
    allowed = modules.reachable(owner) if owner else None
    is_header = Path(path).suffix in HEADER_SUFFIXES
    try:
        lines = (root / path).read_text(encoding="utf-8", errors="replace").splitlines()
    except OSError as error:
        return [f"{path}: cannot read ({error.strerror})"]
    for number, line in enumerate(lines, 1):
        match = INCLUDE.match(line)
        if not match:
            continue
        name = match.group(2)
        where = f"{path}:{number}"
        if is_bullet(name):
            if is_header and not is_physics_internal(path):
                faults.append(f"{where}: header includes Bullet header <{name}>; keep Bullet "
                              "types in engine/physics sources or its internal headers")
            elif owner and not path.startswith(PHYSICS):
                faults.append(f"{where}: {owner} includes Bullet header <{name}>; Bullet is "
                              "private to the physics module")
            continue
        if is_physics_internal(name) and not path.startswith(PHYSICS):
            faults.append(f"{where}: includes physics internal header \"{name}\"")
            continue
        if path.startswith(ENGINE_SIDE) and name.startswith(PACKAGE_SIDE):
            faults.append(f"{where}: the engine includes \"{name}\" of the packages; the "
                          "packages build on the engine, not the engine on them")
            continue
        target = modules.owner(name)
        if allowed is not None and target and target not in allowed:
            faults.append(f"{where}: {owner} includes \"{name}\" of {target}, which it does "
                          "not depend on")
    return faults


def folder_faults(modules):
    """Modules of engine/ or packages/ whose folder is not the one their name gives."""
    faults = []
    for name, folders in modules.folders.items():
        ours = [f for f in folders if f.startswith(ENGINE) or f.startswith(PACKAGES)]
        if not ours:
            continue
        stem = name.removeprefix("skyway_")
        if len(folders) != 1 or folders[0].split("/", 1)[1] != stem:
            expected = " or ".join(root + stem for root in (ENGINE, PACKAGES))
            faults.append(f"module {name}: built from {', '.join(folders)}; a module is one "
                          f"folder named as it ({expected})")
    return faults


def all_files(root):
    for folder in SOURCE_FOLDERS:
        base = root / folder
        if not base.is_dir():
            continue
        for file in sorted(base.rglob("*")):
            if file.suffix in CPP_SUFFIXES and file.is_file():
                yield file.relative_to(root).as_posix()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, type=Path)
    parser.add_argument("--modules", required=True, type=Path)
    parser.add_argument("files", nargs="*")
    options = parser.parse_args()
    modules = Modules(options.modules.read_text())
    files = options.files or list(all_files(options.root))
    faults = folder_faults(modules)
    for path in files:
        faults.extend(check_file(options.root, path, modules))
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"include check: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
