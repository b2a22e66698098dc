#!/usr/bin/env python3
"""Checks that each module's registration call names every component type of the module.

  check_registration.py --root SOURCE_DIR --modules MODULE_LIST

Scene files find a component type by name only once its module's registration call (in
the module's *Registration.cpp) has named it with `Class::staticType();`. A type defined
with SKYWAY_COMPONENT or SKYWAY_ABSTRACT_COMPONENT in a module's folders but missing from
that list could never be loaded from a scene. MODULE_LIST is the build's module list (see
check_includes.py). Prints one line per missing type and exits 1 when there is any.
"""

import argparse
import re
import sys
from pathlib import Path

from check_includes import Modules

DEFINITION = re.compile(r"^\s*SKYWAY_(?:ABSTRACT_)?COMPONENT\((\w+)\s*,", re.MULTILINE)
LISTED = re.compile(r"\b(\w+)::staticType\(\)")


def missing_types(root, modules):
    faults = []
    for name, folders in modules.folders.items():
        defined, listed, lists = {}, set(), []
        for folder in folders:
            for file in sorted((root / folder).rglob("*.cpp")):
                text = file.read_text(encoding="utf-8", errors="replace")
                for match in DEFINITION.finditer(text):
                    defined[match.group(1)] = file.relative_to(root).as_posix()
                if file.name.endswith("Registration.cpp"):
                    lists.append(file.relative_to(root).as_posix())
                    listed.update(LISTED.findall(text))
        for type_name, where in sorted(defined.items()):
            if type_name not in listed:
                place = " or ".join(lists) if lists else f"a *Registration.cpp of {name}"
                faults.append(f"{where}: component type {type_name} is not registered; add "
                              f"{type_name}::staticType(); to {place}")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, type=Path)
    parser.add_argument("--modules", required=True, type=Path)
    options = parser.parse_args()
    faults = missing_types(options.root, Modules(options.modules.read_text()))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
