"""Names the game's C++ code owns and the generated scenes must spell its way: read from
the one header that names each, so a generator never keeps a copy of its own."""

import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parents[2]


def _definition(header, name):
    text = (ROOT / header).read_text(encoding="utf-8")
    found = re.search(r"\b" + name + r"\b[^=;{]*(?:=\s*|\{)([^;]*);", text)
    if not found:
        raise SystemExit(f"{header}: no {name}")
    return found.group(1)


def string(header, name):
    """The text of `name = "...";` in the header."""
    texts = strings(header, name)
    if len(texts) != 1:
        raise SystemExit(f"{header}: {name} is not one text")
    return texts[0]


def strings(header, name):
    """The texts of `name{"...", ...};` (or `= {...}`) in the header, in order."""
    return re.findall(r'"([^"\\]*)"', _definition(header, name))


PLAYER_TAG = string("engine/core/Tags.h", "kPlayer")
MAIN_CAMERA_TAG = string("engine/core/Tags.h", "kMainCamera")
COINS_KEY = string("game/flow/StoreKeys.h", "kCoins")
# In the order of the stored "mode" value; the level files and their objects are named so.
MODE_NAMES = strings("game/flow/LevelTables.h", "kModeNames")


def model_prices(header="game/flow/ModelPrices.h"):
    """The coins each model on sale costs, in model order from model 1 (the free first model
    has no row)."""
    table = re.search(r"kPrices\[\] = \{(.*?)\n\};", (ROOT / header).read_text(), re.S)
    return [int(p) for p in re.findall(r"\{\s*(\d+)\s*,", table.group(1))] if table else []


MODEL_PRICES = model_prices()
