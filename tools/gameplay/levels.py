"""Scene object helpers of the gameplay generators, and the level objects the gameplay
scene includes (their files are written by the level tool, skyway-levels)."""

import pathlib
import re

from cpp_constants import MODE_NAMES
from scene_refs import UI

DESCRIPTIONS = pathlib.Path(__file__).resolve().parents[2] / "assets" / "levels" / "src"

ROUND = 2  # decimals kept in the files (cm)


def r(v):
    return [round(float(x), ROUND) + 0.0 for x in v]


def obj(name, components=(), children=(), active=None, **keys):
    o = {"name": name}
    for k, v in keys.items():
        o[k] = r(v) if k in ("position", "rotation", "scale") else v
    if active is not None:
        o["active"] = active
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def box(size, trigger=False, **more):
    c = {"type": "BoxCollider", "size": r(size)}
    if trigger:
        c["isTrigger"] = True
    c.update(more)
    return c


def look(mesh, color):
    """What a piece looks like once drawn: a named built-in mesh and an RGBA colour."""
    return {"type": "MeshRenderer", "mesh": mesh, "color": color}


class LevelRef:
    """A level object of the scene: its mode and list entry. Its file under assets/levels/
    is written by the level tool (skyway-levels build) from its description."""

    def __init__(self, mode, index):
        self.mode = mode
        self.index = index

    def name(self):
        return f"{MODE_NAMES[self.mode]}{self.index + 1:02d}"

    def path(self):
        return f"Levels/{MODE_NAMES[self.mode]}/{self.name()}"


def level_counts(folder=DESCRIPTIONS):
    """Levels per mode, in MODE_NAMES order: one description file <Mode>NN.lvl each,
    numbered from 01 without a gap (the level tool lays them out; the gameplay controller's
    table in game/flow/<Mode>Levels.h needs a row for each, which the tool checks)."""
    numbers = {name: [] for name in MODE_NAMES}
    for path in folder.glob("*.lvl"):
        match = re.fullmatch(r"([A-Za-z]+)(\d\d)", path.stem)
        if not match or match.group(1) not in numbers:
            raise SystemExit(f"{path}: a level description is named <Mode>NN.lvl, NN from 01")
        numbers[match.group(1)].append(int(match.group(2)))
    counts = []
    for name in MODE_NAMES:
        found = sorted(numbers[name])
        if found != list(range(1, len(found) + 1)):
            raise SystemExit(f"{folder}: the {name} levels are numbered {found}, not 1 to "
                             f"{len(found)}")
        counts.append(len(found))
    return counts


WHITE = [1, 1, 1, 1]
RED = [0.85, 0.15, 0.1, 1]


def fail_volume():
    return {"type": "GCFailScript", "FailPanel": UI["FailPanel"], "FailText": UI["FailText"],
            "rcpanel": UI["rcpanel"], "rccam": UI["rccam"], "bikecam": UI["rccam"],
            "addloading": UI["addloading"]}
