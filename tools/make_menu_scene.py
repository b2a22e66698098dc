#!/usr/bin/env python3
"""Writes the menu-side scene files of Skyway Stunts into assets/scenes.

The main menu holds a button for every level with their locks and bindings, so it is generated
rather than typed. Run it from anywhere after changing the layout below and commit the
output:

    python3 tools/make_menu_scene.py

It writes build-list.json, Stunt_Start.json and Stunt_MainMenu.json (the motorbike
playground at the end of the build list comes from tools/make_bike_scene.py, the gameplay
scene from tools/make_gameplay_scene.py).

    python3 tools/make_menu_scene.py --check    # exit 1 naming each stale file
    python3 tools/make_menu_scene.py --out DIR  # write DIR/scenes/ instead
"""

import json
import pathlib
import sys

import assetgen

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent / "gameplay"))
import levels  # noqa: E402
from cpp_constants import COINS_KEY  # noqa: E402
import promo  # noqa: E402
from layout import (BOTTOM, TOP, TOP_LEFT, TOP_RIGHT, place,  # noqa: E402
                    stretch)

SCENES = pathlib.Path(__file__).resolve().parent.parent / "assets" / "scenes"
BUILD_LIST = ["Stunt_Start", "Stunt_MainMenu", "Stunt_GamePlay", "Bike_Playground"]

# The menu is designed on a 1280x720 canvas, positions from its centre, pixels; each
# control hangs from the edge it belongs to (tools/gameplay/layout.py).
CANVAS_W, CANVAS_H = 1280, 720
# The level panels leave this much at their top for the title and the back button; the
# title sits low in it, clear of the window's help button at the top centre.
TITLE_BAND = 130
TITLE_DROP = 12
HANDLER = "MainMenu"  # the object that carries MainMenuHandler

# mode, panel, title, card sprite, mode-button operation, button list, lock list
MODE_PANELS = [
    (0, "Ramptrack", "RAMPS", "ui/mode_ramps", "Rampstracks", "LevelNum", "Rampslevelsimg"),
    (1, "Impossibletrack", "IMPOSSIBLE", "ui/mode_impossible", "Impossibletracks",
     "levelnum2", "stuntsimg"),
    (2, "DeathTrack", "DEATH", "ui/mode_death", "DeathTracks", "levelnum3", "DeathImg"),
    (3, "Galaxytrack", "GALAXY", "ui/mode_galaxy", "GalaxyTracks", "levelnum4", "GalaxyImg"),
    (4, "Multitrack", "MULTI", "ui/mode_multi", "multitrack", "levelnum5", "multiImg"),
]
# A card's title is its mode's name as the level tool spells it, in capitals.
if [row[2] for row in MODE_PANELS] != [name.upper() for name in levels.MODE_NAMES]:
    raise SystemExit("make_menu_scene.py: the MODES titles are not the level tool's mode names "
                     "(game/flow/LevelTables.h) in capitals")
# The same with each mode's level count, one button per level description file.
MODES = [(*row[:5], count, *row[5:]) for row, count in zip(MODE_PANELS, levels.level_counts())]

WHITE = [1, 1, 1, 1]
GOLD = [1, 0.84, 0.2, 1]


def rect(width, height, x=0, y=0):
    return {"type": "RectTransform", "width": width, "height": height,
            "anchoredPosition": [x, y]}


def image(sprite, color=None):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    return c


def text(value, size, color=WHITE):
    return {"type": "Text", "text": value, "fontSize": size, "color": color}


def call(operation, argument=None):
    c = {"target": HANDLER, "component": "MainMenuHandler", "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def button(*calls, interactable=True):
    return {"type": "Button", "interactable": interactable, "onClick": list(calls)}


def obj(name, components, children=(), active=True):
    o = {"name": name, "active": active, "components": list(components)}
    if children:
        o["children"] = list(children)
    return o


def label(value, size, width, height, x=0, y=0, color=WHITE):
    return obj("Label", [rect(width, height, x, y), text(value, size, color)])


def sprite_button(name, sprite, width, height, x, y, operation, caption=None, size=34,
                  anchor=None, parent=(CANVAS_W, CANVAS_H)):
    kids = [label(caption, size, width, height)] if caption else []
    return obj(name, [place(width, height, x, y, anchor, parent=parent), image(sprite),
                      button(call(operation))], kids)


def back_button(x=-CANVAS_W / 2 + 70, y=CANVAS_H / 2 - 70, parent=(CANVAS_W, CANVAS_H)):
    return sprite_button("BackButton", "ui/btn_back", 96, 96, x, y, "LevelBackbtn",
                         anchor=TOP_LEFT, parent=parent)


def bike_button():
    # The menu's handler loads only the car game's scenes; the motorbike playground is
    # loaded by a scene loader on the button itself.
    loader = {"type": "LoadSceneOnClick", "sceneName": "Bike_Playground"}
    bind = {"target": "Canvas/MainPanel/BikeButton", "component": "LoadSceneOnClick",
            "operation": "load"}
    return obj("BikeButton", [rect(220, 80, 0, -130), image("ui/btn_bike"), loader,
                              button(bind)], [label("MOTORBIKE", 30, 220, 80)])


# The row of small buttons along the bottom of the main panel, narrow enough for a
# portrait screen.
ROW_X = [-290, -97, 97, 290]
ROW_Y = -230


def main_panel():
    sound = obj("SoundButton", [place(110, 110, ROW_X[2], ROW_Y, BOTTOM)], [
        # soundoffbtn is the face shown while the sound is on; the first run starts with it.
        obj("soundoffbtn", [rect(110, 110), image("ui/btn_sound_on"), button(call("soundfun"))]),
        obj("soundonbtnb", [rect(110, 110), image("ui/btn_sound_off"), button(call("soundfun"))],
            active=False),
    ])
    coins = obj("CoinBar", [place(280, 70, CANVAS_W / 2 - 170, CANVAS_H / 2 - 55, TOP_RIGHT),
                            image("ui/coin_bar")], [
        obj("CoinIcon", [rect(54, 54, -105, 0), image("ui/coin_icon")]),
        obj("Cashin", [rect(180, 60, 30, 0), text("0", 34, GOLD),
                       {"type": "StoredIntLabel", "key": COINS_KEY, "prefix": ""}]),
    ])
    return obj("MainPanel", [stretch()], [
        # Below the coin counter, which a portrait screen puts right above it.
        obj("Logo", [place(720, 200, 0, 170, TOP, fit=True), image("ui/logo")], [
            label("SKYWAY STUNTS", 72, 720, 120, 0, -40, GOLD)]),
        coins,
        sprite_button("PlayButton", "ui/btn_play", 340, 120, 0, -20, "OnPlay", "PLAY", 52),
        sprite_button("RateButton", "ui/btn_rate", 110, 110, ROW_X[0], ROW_Y, "rateUs",
                      anchor=BOTTOM),
        sprite_button("MoreAppsButton", "ui/btn_more_apps", 110, 110, ROW_X[1], ROW_Y,
                      "moreApps", anchor=BOTTOM),
        sound,
        sprite_button("QuitButton", "ui/btn_quit", 110, 110, ROW_X[3], ROW_Y, "OnQuit",
                      anchor=BOTTOM),
        bike_button(),
    ])


def mode_selection():
    cards = []
    for i, (_, _, title, sprite, operation, count, _, _) in enumerate(MODES):
        x = (i - 2) * 240
        cards.append(obj(title.capitalize() + "Mode",
                         [rect(220, 320, x, 10), image(sprite), button(call(operation))], [
                             label(title, 32, 220, 50, 0, -120),
                             # Under the card, clear of its white edge, which ran
                             # through the text when it sat on it.
                             obj("Count", [rect(220, 40, 0, -185),
                                           text(f"{count} LEVELS", 22, GOLD)]),
                         ]))
    # The five cards need the whole width: on a narrower screen they shrink as one row.
    return obj("modeSelection", [stretch(), image("ui/panel")], [
        obj("Label", [place(800, 90, 0, 270 - TITLE_DROP, TOP), text("SELECT MODE", 56)]),
        obj("Cards", [place(1200, 380, 0, -30, fit=True)], cards),
        back_button(),
    ], active=False)


def grid_columns(count):
    return 7 if count > 12 else min(count, 6)


def medal_badge(mode, level, size):
    # In the button's top right corner; the disc, tinted by the medal won, carries its letter
    # (LevelMedal hides both while the level has none).
    return obj("Medal", [rect(46, 46, size / 2 - 16, size / 2 - 16),
                         {**image("ui/medal"), "enabled": False},
                         {**text("", 26, [0.12, 0.08, 0.02, 1]), "enabled": False},
                         {"type": "LevelMedal", "mode": mode, "level": level}])


def level_panel(mode, panel, title, count):
    columns = grid_columns(count)
    rows = (count + columns - 1) // columns
    pitch, size = 140, 116
    buttons = []
    for i in range(count):
        row, col = divmod(i, columns)
        in_row = min(columns, count - row * columns)
        x = (col - (in_row - 1) / 2) * pitch
        y = ((rows - 1) / 2 - row) * pitch
        # Every button starts locked; the menu unlocks up to the stored progress.
        buttons.append(obj(f"Level{i + 1}", [
            rect(size, size, x, y), image("ui/level_button"),
            button(call("LevelSelection", i), interactable=False)], [
            obj("Number", [rect(size, size), text(str(i + 1), 44)]),
            obj("Lock", [rect(size, size), image("ui/lock")]),
            medal_badge(mode, i, size),
        ]))
    # The panel fills the screen below the title's band; the grid shrinks to fit it.
    inner = (CANVAS_W, CANVAS_H - TITLE_BAND)
    band_y = inner[1] / 2 + TITLE_BAND / 2
    # The grid keeps a margin inside the panel's frame when it shrinks.
    grid = place(columns * pitch + 40, rows * pitch + 20, fit=True)
    return obj(panel, [stretch(top=TITLE_BAND), image("ui/panel")], [
        obj("Label", [place(800, 90, 0, band_y - TITLE_DROP, TOP, parent=inner),
                      text(title, 56)]),
        obj("Levels", [grid], buttons),
        back_button(-CANVAS_W / 2 + 70, band_y, inner),
    ], active=False)


def loading_panel():
    bar = obj("loadingbar", [
        place(800, 40, 0, -250, BOTTOM, fit=True),
        {"type": "Slider", "minValue": 0, "maxValue": 20, "value": 0, "interactable": False},
    ], [
        obj("Background", [rect(800, 40), image("ui/bar_back")]),
        obj("Fill", [rect(790, 30), image("ui/bar_fill")]),
    ])
    return obj("LoadingPanel", [stretch(), image("ui/loading_background")], [
        obj("Label", [place(600, 80, 0, -180, BOTTOM), text("LOADING...", 48)]),
        bar,
    ], active=False)


def quit_panel():
    return obj("QuitPanel", [stretch(), image("", [0, 0, 0, 0.6])], [
        obj("Dialog", [place(640, 360, fit=True), image("ui/panel")], [
            label("Do you really want to quit?", 36, 560, 100, 0, 70),
            sprite_button("YesButton", "ui/btn_yes", 200, 90, -130, -90, "OnQuitYes", "YES"),
            sprite_button("NoButton", "ui/btn_no", 200, 90, 130, -90, "OnQuitNo", "NO"),
        ]),
    ], active=False)


def veil():
    return obj("addloading", [stretch(), image("ui/loading_veil")], [
        obj("Label", [place(400, 70, 0, -280, BOTTOM), text("Loading...", 40)]),
    ], active=False)


def handler():
    refs = {
        "MainPanel": "Canvas/MainPanel",
        "LoadingPanel": "Canvas/LoadingPanel",
        "QuitPanel": "Canvas/QuitPanel",
        "addloading": "Canvas/addloading",
        "isloading": False,
        "loadingbar": "Canvas/LoadingPanel/loadingbar",
        "Cashin": "Canvas/MainPanel/CoinBar/Cashin",
        "modeSelection": "Canvas/modeSelection",
        "soundonbtnb": "Canvas/MainPanel/SoundButton/soundonbtnb",
        "soundoffbtn": "Canvas/MainPanel/SoundButton/soundoffbtn",
    }
    for _, panel, _, _, _, count, buttons, locks in MODES:
        refs[panel] = f"Canvas/{panel}"
        refs[buttons] = [f"Canvas/{panel}/Levels/Level{i + 1}" for i in range(count)]
        refs[locks] = [f"Canvas/{panel}/Levels/Level{i + 1}/Lock" for i in range(count)]
    return obj(HANDLER, [{"type": "MainMenuHandler", **refs}])


def main_menu():
    canvas = obj("Canvas", [stretch()], [
        obj("Background", [stretch(), image("ui/menu_background")]),
        main_panel(),
        mode_selection(),
        *[level_panel(mode, panel, title, count)
          for mode, panel, title, _, _, count, _, _ in MODES],
        loading_panel(),
        quit_panel(),
        veil(),
    ])
    music = obj("MenuMusic", [{"type": "AudioSource", "clip": "menu_theme", "loop": True,
                               "volume": 0.8, "playOnAwake": True}])
    document = {"$generated": "by tools/make_menu_scene.py; edit the script, not this file",
                "objects": [handler(), music, canvas]}
    promo.add_to_menu(document)
    return document


def first_screen():
    return {"$generated": "by tools/make_menu_scene.py; edit the script, not this file",
            "objects": promo.first_screen()}


def dump(document):
    return json.dumps(document, indent=1) + "\n"


def outputs():
    return {"scenes/build-list.json": dump(BUILD_LIST),
            "scenes/Stunt_Start.json": dump(first_screen()),
            "scenes/Stunt_MainMenu.json": dump(main_menu())}


def main(argv=None):
    return assetgen.run(__doc__, outputs, argv, "make_menu_scene.py")


if __name__ == "__main__":
    sys.exit(main())
