"""The level rows as the gameplay controller applies them, read from its own tables in
game/flow, so the scene and the code can never disagree about where a level ends."""

import pathlib
import re

FLOW = pathlib.Path(__file__).resolve().parents[2] / "game" / "flow"
FILES = ["RampsLevels.h", "ImpossibleLevels.h", "DeathLevels.h", "GalaxyLevels.h",
         "MultiLevels.h"]
NUMBER = r"-?[\d.]+f?"
PLACE = rf"(kept|place\(\s*({NUMBER})\s*,\s*({NUMBER})\s*,\s*({NUMBER})\s*\))"
ROW = re.compile(rf"\{{\s*(\d+)\s*,\s*{PLACE}\s*,\s*({NUMBER})\s*,\s*{PLACE}\s*,\s*(kKeepSky|\d+)\s*\}}")


def _num(text):
    return float(text.rstrip("f"))


def rows(mode):
    """Rows of a mode: dicts with entry, finish (or None), yaw, boundary (or None), sky."""
    text = (FLOW / FILES[mode]).read_text()
    out = []
    for m in ROW.finditer(text):
        g = m.groups()
        finish = None if g[1] == "kept" else tuple(_num(x) for x in g[2:5])
        boundary = None if g[6] == "kept" else tuple(_num(x) for x in g[7:10])
        out.append({"entry": int(g[0]), "finish": finish, "yaw": _num(g[5]),
                    "boundary": boundary, "sky": None if g[10] == "kKeepSky" else int(g[10])})
    return out
