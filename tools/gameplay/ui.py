"""The gameplay scene's canvas: showroom controls, driving controls with the settings
drawer, pause, fail and complete panels, the points panel, the countdown and the
death-mode bar. Designed on a 1280x720 canvas, positions from its centre, pixels; each
control hangs from the edge or corner it belongs to (layout.py)."""

from cpp_constants import COINS_KEY, MODE_NAMES
from layout import (BOTTOM, BOTTOM_LEFT, BOTTOM_RIGHT, LEFT, RIGHT, TOP, TOP_LEFT,
                    TOP_RIGHT, place, stretch)

W, H = 1280, 720
HANDLER = "GamePlay"  # the object that carries GamePlayHandler
WHITE = [1, 1, 1, 1]
GOLD = [1, 0.84, 0.2, 1]
RED = [1, 0.3, 0.25, 1]
GREEN = [0.4, 1, 0.5, 1]


def rect(width, height, x=0, y=0):
    return {"type": "RectTransform", "width": width, "height": height,
            "anchoredPosition": [x, y]}


def image(sprite, color=None, **more):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    c.update(more)
    return c


def text(value, size, color=WHITE):
    return {"type": "Text", "text": value, "fontSize": size, "color": color}


def call(operation, target=HANDLER, component="GamePlayHandler"):
    return {"target": target, "component": component, "operation": operation}


def button(*calls):
    return {"type": "Button", "interactable": True, "onClick": list(calls)}


def obj(name, components, children=(), active=True):
    o = {"name": name, "active": active, "components": list(components)}
    if children:
        o["children"] = list(children)
    return o


def label(name, value, size, width, height, x=0, y=0, color=WHITE, active=True):
    return obj(name, [rect(width, height, x, y), text(value, size, color)], active=active)


def action(name, sprite, width, height, x, y, operation, caption=None, size=34, active=True,
           anchor=None):
    kids = [label("Label", caption, size, width, height)] if caption else []
    return obj(name, [place(width, height, x, y, anchor), image(sprite), button(call(operation))],
               kids, active=active)


def tagged(o, tag):
    o["tag"] = tag
    return o


def dialog_panel(name, dimmer, width, height, children):
    """A full-screen dimmer with a dialog in its middle, shrunk to fit a small screen."""
    return obj(name, [stretch(), image("", dimmer)], [
        obj("Dialog", [place(width, height, fit=True), image("ui/panel")], children),
    ], active=False)


def slider(name, width, y, maximum):
    return obj(name, [rect(width, 34, 40, y),
                      {"type": "Slider", "minValue": 0, "maxValue": maximum, "value": 0,
                       "interactable": False}], [
        obj("Background", [rect(width, 34), image("ui/bar_back")]),
        obj("Fill", [rect(width - 8, 26), image("ui/bar_fill")]),
    ])


FIGURES = "Canvas/CarSelectionPanel/ModelFigures/"


def figure_row(name, caption, y):
    return [label(name + "Label", caption, 22, 110, 28, -135, y),
            obj(name, [rect(230, 22, 55, y),
                       {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 0,
                        "interactable": False}], [
                obj("Background", [rect(230, 22), image("ui/bar_back")]),
                obj("Fill", [rect(224, 16), image("ui/bar_fill")]),
            ])]


def model_figures():
    """The shown model's class and its speed, acceleration and grip as bars, low at the left
    edge: beside the price in a wide window (left of the car) and over it in a tall one."""
    return obj("ModelFigures", [place(400, 136, -400, -130, BOTTOM_LEFT), image("", PLATE), {
        "type": "ShowroomFigures", "speedBar": FIGURES + "StatSpeed",
        "accelerationBar": FIGURES + "StatAcceleration", "gripBar": FIGURES + "StatGrip",
        "classText": FIGURES + "StatClass"}], [
        label("StatClass", "", 26, 380, 32, 0, 46, GOLD),
        *figure_row("StatSpeed", "SPEED", 12),
        *figure_row("StatAcceleration", "ACCEL", -20),
        *figure_row("StatGrip", "GRIP", -52),
    ])


def showroom():
    return obj("CarSelectionPanel", [stretch()], [
        model_figures(),
        action("PreviousModelButton", "ui/btn_arrow_left", 110, 110, -520, 0, "PreviousModleBtn",
               anchor=LEFT),
        action("NextModelButton", "ui/btn_arrow_right", 110, 110, 520, 0, "NextModleBtn",
               anchor=RIGHT),
        obj("LockImage", [rect(120, 120, 0, 60), image("ui/lock")], active=False),
        obj("buybtn", [place(300, 100, 0, -260, BOTTOM), image("ui/btn_buy"),
                       button(call("buyCars"))], [
            obj("CoinIcon", [rect(48, 48, -90, 0), image("ui/coin_icon")]),
            label("CashRequired", " 1500", 38, 200, 60, 30, 0, GOLD),
        ], active=False),
        action("Selectbtn", "ui/btn_select", 300, 100, 0, -260, "ModleSelctionBtn", "SELECT", 42,
               anchor=BOTTOM),
        label("PurchasedText", "PURCHASED!", 44, 600, 70, 0, 200, GREEN, active=False),
        label("LowCashText", "NOT ENOUGH COINS", 44, 700, 70, 0, 200, RED, active=False),
    ])


def coin_bar():
    return obj("CoinBar", [place(280, 70, W / 2 - 170, H / 2 - 55, TOP_RIGHT),
                           image("ui/coin_bar")], [
        obj("CoinIcon", [rect(54, 54, -105, 0), image("ui/coin_icon")]),
        obj("Cash", [rect(180, 60, 30, 0), text(" 500", 34, GOLD),
                     # Reads the balance again after every payment and purchase.
                     {"type": "StoredIntLabel", "key": COINS_KEY, "prefix": " "}]),
    ])


def pads(name, layout):
    """One layout of the touch pads: (pad, x, y, sprite, anchor) each, and a DrivingButtons of
    its own when it is not the first one (the rcpanel's), which reads its pads while shown.
    The driving controls read the pointer over these areas themselves (no Button); the tag
    names them as controls for the layout checks."""
    kids = [tagged(obj(pad, [place(130, 130, x, y, anchor), image(sprite)]), "TouchControl")
            for pad, x, y, sprite, anchor in layout]
    components = [stretch()]
    if name != "Buttons":
        path = "Canvas/rcpanel/" + name + "/"
        components.append({"type": "DrivingButtons", **{
            field: path + pad for field, pad in (
                ("gasArea", "Gas"), ("brakeArea", "Brake"), ("leftArea", "Left"),
                ("rightArea", "Right"), ("handbrakeArea", "Handbrake"))}})
    return obj(name, components, kids, active=name == "Buttons")


def caption_button(name, sprite, x, operation, calls=None, size=72):
    """A drawer button with its caption on a dark tab under it; DrivingButtons writes the
    caption (what the button does, or what is in use now)."""
    button_obj = action(name, sprite, size, size, x, 0, operation)
    if calls is not None:
        button_obj["components"][2]["onClick"] = calls
    button_obj["children"] = [obj("Caption", [rect(86, 26, 0, -(size / 2 + 16)),
                                              image("", [0, 0, 0, 0.6])],
                                  [label("Label", "", 14, 84, 26)])]
    return button_obj


CONTROL_TYPES = ["ARROWS", "SWAPPED", "KEYS ONLY"]
# Behind the HUD's texts: they stay readable over a bright day sky and the dark of space.
PLATE = [0, 0, 0, 0.5]
HUD = "Canvas/rcpanel/Hud/"


def readout(name, value, size, width, height, x, y, anchor, active=True):
    # Tagged as a gauge: the layout checks keep every other control and bar off it.
    return tagged(obj(name, [place(width, height, x, y, anchor), image("", PLATE),
                             text(value, size)], active=active), "Bar")


def hud():
    """The readouts over the drive, inside the driving controls so they go with them. The
    clock, the speed and the split hang in a column under the pause button and the place
    beside it, clear of the thumbs' pads in a wide window and a tall one alike."""
    return obj("Hud", [stretch(), {
        "type": "DriveHud", "clock": "Endpoint", "finish": "Endpoint",
        "clockText": HUD + "DriveClock", "splitText": HUD + "DriveSplit",
        "speedText": HUD + "DriveSpeed", "placeText": HUD + "DrivePlace",
        "raceMode": MODE_NAMES.index("Multi")}], [
        readout("DriveClock", "0:00.0", 40, 190, 56, -W / 2 + 105, H / 2 - 140, TOP_LEFT),
        readout("DriveSpeed", "0 km/h", 32, 190, 46, -W / 2 + 105, H / 2 - 195, TOP_LEFT),
        readout("DriveSplit", "+0.00", 32, 150, 46, -W / 2 + 85, H / 2 - 248, TOP_LEFT,
                active=False),
        readout("DrivePlace", "1/1", 46, 130, 70, -W / 2 + 185, H / 2 - 60, TOP_LEFT,
                active=False),
    ])


def driving_controls():
    # Steering under the left thumb, the pedals under the right one; each pad hangs from the
    # corner it sits by.
    arrows = [("Gas", 540, -250, "ui/btn_gas", BOTTOM_RIGHT),
              ("Brake", 400, -250, "ui/btn_brake", BOTTOM_RIGHT),
              ("Left", -540, -250, "ui/btn_left", BOTTOM_LEFT),
              ("Right", -400, -250, "ui/btn_right", BOTTOM_LEFT),
              ("Handbrake", 470, -110, "ui/btn_handbrake", BOTTOM_RIGHT)]
    # Pedals on the left and steering on the right, each pair in its own order.
    swapped = [("Gas", -540, -250, "ui/btn_gas", BOTTOM_LEFT),
               ("Brake", -400, -250, "ui/btn_brake", BOTTOM_LEFT),
               ("Left", 400, -250, "ui/btn_left", BOTTOM_RIGHT),
               ("Right", 540, -250, "ui/btn_right", BOTTOM_RIGHT),
               ("Handbrake", -470, -110, "ui/btn_handbrake", BOTTOM_LEFT)]
    keys_only = obj("KeysOnly", [stretch()], [
        obj("KeysHint", [place(900, 40, 0, -320, BOTTOM, fit=True),
                         text("Arrow keys or W A S D to drive, space for the handbrake", 24)])],
        active=False)
    buttons = "Canvas/rcpanel/SettingsDrawer/"
    drivers = "Canvas/rcpanel"
    # A row under the settings button, its captions under the buttons: clear of the
    # handbrake even when the banner's strip lifts the pedals, and of the death bar in a
    # narrow window.
    drawer = obj("SettingsDrawer", [place(252, 72, W / 2 - 150, H / 2 - 245, TOP_RIGHT),
                                    {"type": "Animator", "controller": "settings_drawer"}], [
        caption_button("CameraButton", "ui/btn_camera", -90, "ChangeCamera",
                       [call("ChangeCamera", drivers, "DrivingButtons")]),
        # The rear camera pulls the chase camera in (the handler's camera reverse) and
        # turns it round to look back, until pressed again.
        caption_button("ReverseCamera", "ui/btn_camera_reverse", 0, "cameraReverse",
                       [call("cameraReverse"), call("LookBack", drivers, "DrivingButtons")]),
        caption_button("ControlsButton", "ui/btn_controls", 90, "ChangeControlType",
                       [call("ChangeControlType", drivers, "DrivingButtons")]),
    ])
    rc = obj("rcpanel", [stretch(), {
        "type": "DrivingButtons",
        "gasArea": "Canvas/rcpanel/Buttons/Gas", "brakeArea": "Canvas/rcpanel/Buttons/Brake",
        "leftArea": "Canvas/rcpanel/Buttons/Left", "rightArea": "Canvas/rcpanel/Buttons/Right",
        "handbrakeArea": "Canvas/rcpanel/Buttons/Handbrake",
        "controlPanels": ["Canvas/rcpanel/Buttons", "Canvas/rcpanel/ButtonsSwapped",
                          "Canvas/rcpanel/KeysOnly"],
        "controlTypeNames": CONTROL_TYPES,
        "cameraCaption": buttons + "CameraButton/Caption/Label",
        "lookBackCaption": buttons + "ReverseCamera/Caption/Label",
        "controlTypeCaption": buttons + "ControlsButton/Caption/Label"}], [
        pads("Buttons", arrows),
        pads("ButtonsSwapped", swapped),
        keys_only,
        hud(),
        action("PauseButton", "ui/btn_pause", 90, 90, -W / 2 + 60, H / 2 - 60, "OnPause",
               anchor=TOP_LEFT),
        action("SettingsButton", "ui/btn_settings", 90, 90, W / 2 - 60, H / 2 - 150, "toglee",
               anchor=TOP_RIGHT),
        drawer,
    ], active=False)
    return rc


def pause_panel():
    return dialog_panel("PausePanel", [0, 0, 0, 0.6], 640, 420, [
            label("Title", "PAUSED", 56, 500, 80, 0, 140),
            action("PauseResumeButton", "ui/btn_play", 260, 90, 0, 30, "OnResume", "RESUME"),
            action("PauseRestartButton", "ui/btn_restart", 260, 90, -140, -100, "OnRestart",
                   "RESTART", 30),
            action("PauseHomeButton", "ui/btn_home", 260, 90, 140, -100, "OnHome", "HOME", 30),
    ])


def fail_panel():
    return dialog_panel("FailPanel", [0.2, 0, 0, 0.6], 660, 440, [
            label("Title", "LEVEL FAILED", 56, 600, 80, 0, 150),
            action("FailRestartButton", "ui/btn_restart", 260, 90, -140, -20, "OnRestart",
                   "RETRY", 32),
            action("FailHomeButton", "ui/btn_home", 260, 90, 140, -20, "OnHome", "HOME", 32),
            action("FailVideoButton", "ui/btn_video", 420, 90, 0, -140, "rewardvido",
                   "WATCH VIDEO +2000", 28),
    ])


def complete_panel():
    return dialog_panel("CompletePanel", [0, 0.1, 0, 0.6], 700, 500, [
            label("Title", "LEVEL COMPLETE", 56, 640, 80, 0, 185),
            # The drive's time with the level's par beside it, and the best time below.
            label("TimeText", "Time -:--.-", 34, 300, 50, -150, 128),
            label("ParText", "Par -:--", 34, 300, 50, 150, 128, GOLD),
            label("BestText", "Best -:--.-", 28, 300, 44, -150, 88),
            label("NewBest", "NEW BEST!", 28, 300, 44, 150, 88, GREEN, active=False),
            # The medal this drive won, and the time of the next one up to drive for.
            label("MedalText", "", 30, 300, 44, -150, 49),
            label("NextMedalText", "", 26, 300, 44, 150, 49, GOLD),
            # The player's place among the cars that finished, and the quickest rivals' times.
            label("PlaceLabel", "PLACE", 26, 120, 44, -245, 9),
            label("FinishPlace", "1/1", 34, 120, 44, -125, 9, GOLD),
            label("RivalTimes", "", 22, 420, 44, 110, 9),
            action("CompleteNextButton", "ui/btn_next", 260, 90, 0, -70, "OnNext", "NEXT", 36),
            action("CompleteReplayButton", "ui/btn_restart", 260, 90, -140, -172,
                   "OnCompleteRestart",
                   "REPLAY", 30),
            action("CompleteHomeButton", "ui/btn_home", 260, 90, 140, -172, "OnHome", "HOME", 30),
    ])


def points_panel():
    return dialog_panel("PointsPanel", [0, 0, 0, 0.5], 760, 480, [
            label("Title", "BONUS", 52, 500, 80, 0, 180),
            label("TimeLabel", "TIME", 30, 160, 40, -300, 80),
            slider("TimeSlider", 420, 80, 100), label("TTimeText", "+0", 30, 120, 40, 320, 80),
            label("StuntsLabel", "STUNTS", 30, 160, 40, -300, 0),
            slider("StuntsSlider", 420, 0, 149),
            label("SStuntsText", "+0", 30, 120, 40, 320, 0),
            label("BonusLabel", "BONUS", 30, 160, 40, -300, -80),
            slider("BonusSlider", 420, -80, 49),
            label("BBonusText", "+0", 30, 120, 40, 320, -80),
            label("cashEarned", "", 44, 400, 60, 0, -180, GOLD),
            # The count's ticks and coins (DestinationPoint plays them as one-shots).
            obj("CountSound", [{"type": "AudioSource", "clip": "coin", "playOnAwake": False,
                                "volume": 0.9}]),
    ])


# The bars at the top centre stay this narrow so that in a portrait window they keep clear
# of the drive's clock and speed in the column down the left side.
TOP_BAR_WIDTH = 300


def parking_bar():
    # Below the death-mode bar, which sits below the window's help button.
    return obj("ParkingBar", [place(TOP_BAR_WIDTH, 40, 0, H / 2 - 165, TOP, fit=True)],
               [slider("PBar", TOP_BAR_WIDTH, 0, 100)], active=False)


def start_panel():
    return obj("StartingPanel", [stretch()], [
        label("Count", "3", 160, 400, 220, 0, 60, GOLD),
        obj("CountSound", [{"type": "AudioSource", "clip": "countdown", "enabled": False}]),
    ], active=False)


def death_bar():
    # Clear of the window's help button at the top centre, and of the coin counter.
    return tagged(obj("ParentImage", [place(TOP_BAR_WIDTH, 44, 0, H / 2 - 120, TOP, fit=True),
                                      image("ui/bar_back", enabled=False)], [
        obj("ForDeathMode", [rect(TOP_BAR_WIDTH - 10, 34),
                             image("ui/health_fill", [0.9, 0.15, 0.1, 1],
                                   fillAmount=1, enabled=False)]),
    ]), "Bar")


def canvas():
    return obj("Canvas", [stretch()], [
        showroom(),
        driving_controls(),
        obj("bikepanel", [stretch()], active=False),
        death_bar(),
        parking_bar(),
        obj("FailText", [place(800, 140, 0, 120, fit=True), text("CRASHED!", 90, RED)],
            active=False),
        label("PointsAdded", "+100", 72, 400, 100, 0, 160, GOLD, active=False),
        start_panel(),
        pause_panel(),
        fail_panel(),
        complete_panel(),
        points_panel(),
        # Over the panels: the pause, fail and complete panels show the balance they change.
        coin_bar(),
        # The scene is loaded in full before its first frame is drawn, so its veil starts
        # hidden: shown for a set time it only lay over a showroom already waiting for
        # SELECT. Its label sits in the middle, clear of the showroom's buttons.
        obj("addloading", [stretch(), image("ui/loading_veil")], [
            obj("Label", [place(400, 70, 0, 0), text("Loading...", 40)])], active=False),
    ])
