"""The ad SDK's and the ad facade's objects in the generated scenes.

The first screen (consent, splash, the SDK's bootstrap) is written whole here; the menu
and the gameplay scene get the facade, the placement hooks on their panels and the
cross-promotion icon through add_to_menu() and add_to_gameplay(), which the scene
generators call on their finished documents.
"""

from layout import TOP_LEFT, place, stretch

W, H = 1280, 720
WHITE = [1, 1, 1, 1]

# Placement indices of the ad package, one per place an ad is asked for.
PLACE_SPLASH = 0
PLACE_MENU = 1
PLACE_MODES = 2
PLACE_LEVELS = 3
PLACE_LOADING = 4
PLACE_QUIT = 5
PLACE_PAUSE = 6
PLACE_AFTER_PANEL = 7
PLACE_FAIL = 8
PLACE_COMPLETE = 9
PLACE_SHOWROOM = 10
PLACE_VIDEO = 11


def rect(width, height, x=0, y=0):
    return {"type": "RectTransform", "width": width, "height": height,
            "anchoredPosition": [x, y]}


def image(sprite="", enabled=True, color=None):
    c = {"type": "Image", "sprite": sprite}
    if color:
        c["color"] = color
    if not enabled:
        c["enabled"] = False
    return c


def text(value, size, color=WHITE):
    return {"type": "Text", "text": value, "fontSize": size, "color": color}


def obj(name, components=(), children=(), active=True):
    o = {"name": name, "active": active, "components": list(components)}
    if children:
        o["children"] = list(children)
    return o


def bind(target, component, operation, argument=None):
    c = {"target": target, "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def button(*calls):
    return {"type": "Button", "interactable": True, "onClick": list(calls)}


def facade():
    return obj("PelloryAds", [{"type": "PelloryAds", "userConsent": True}])


# ---- the first screen ----

CONTROLLER = "ConsentController"


def consent_panel(name, ticked):
    # The consent pictures are 1280x720 with a title band, a framed text area, the tick box
    # and (ticked) the OK button drawn in; the controls sit over those places. The privacy
    # text lies on a plain panel of its own over the text area, so whatever a packaged
    # picture draws there never shows under the words.
    kids = [obj("PrivacyPanel", [rect(684, 229, 0, 32), image("", color=[0.97, 0.97, 0.98, 1])],
                [obj("PrivacyText", [rect(640, 200), text("", 20, [0.1, 0.1, 0.15, 1])])])]
    if ticked:
        kids.append(obj("ConsentUntickBox", [
            rect(60, 60, -310, -140), image("", color=[0, 0, 0, 0]),
            button(bind(CONTROLLER, "AdsConsentFirstController", "On_Untickbutton"))]))
        kids.append(obj("ConsentOk", [
            rect(280, 70, 200, -145), image("", color=[0, 0, 0, 0]),
            button(bind(CONTROLLER, "AdsConsentFirstController", "On_consentokbutton"))],
            [obj("Label", [rect(280, 70), text("OK", 34)])]))
    else:
        kids.append(obj("ConsentTickBox", [
            rect(60, 60, -310, -140), image("", color=[0, 0, 0, 0]),
            button(bind(CONTROLLER, "AdsConsentFirstController", "On_tickbutton"))]))
        kids.append(obj("Hint", [rect(280, 70, 200, -145),
                                 text("Tick the box to go on", 22, [0.3, 0.3, 0.3, 1])]))
    # Hidden until its picture has loaded. The controls sit over places in the picture, so
    # the two shrink together on a narrower screen.
    return obj(name, [place(W, H, fit=True), image(enabled=False)], kids, active=False)


def first_screen():
    controller = obj(CONTROLLER, [
        {"type": "AdsConsentFirstController",
         "consentad_untickpanel": "Canvas/ConsentUntick",
         "consenttad_tickpanel": "Canvas/ConsentTick",
         "UserSplash": "Canvas/UserSplash"},
        {"type": "Privacy_PolicyUIText",
         "privacyUI": ["Canvas/ConsentUntick/PrivacyPanel/PrivacyText",
                       "Canvas/ConsentTick/PrivacyPanel/PrivacyText"]},
    ])
    canvas = obj("Canvas", [stretch()], [
        obj("UserSplash", [place(W, H, fit=True), image(enabled=False)]),
        consent_panel("ConsentUntick", ticked=False),
        consent_panel("ConsentTick", ticked=True),
    ])
    return [
        facade(),
        # Left empty, so the packaged files keep their plain names.
        obj("GameId", [{"type": "GameId", "gameid": ""}]),
        obj("Zandrellocal", [{"type": "Zandrellocal"}]),
        obj("LoadAdIcon", [{"type": "KeepAcrossLoads"}, {"type": "LoadAdIcon"}]),
        obj("Messaging", [{"type": "KeepAcrossLoads"}, {"type": "MessagingInitial"}]),
        controller,
        canvas,
    ]


# ---- the menu and the gameplay scene ----

def cross_promotion(path, x, y, size=120):
    """The cross-promotion icon: a masked holder, the icon with its store-link tap, the
    next icon one width to its right (where the slide brings it) and a close button."""
    icon_path = path + "/CrossPromo/MiniAdIcon"
    icon = obj("MiniAdIcon", [
        rect(size, size), image(enabled=False),
        {"type": "MiniADdIcon_script", "switchadicon": True, "speed": 200},
        button(bind(icon_path, "MiniADdIcon_script", "OnMiniaddicon")),
    ], [
        obj("NextIcon", [rect(size, size, size, 0), image(enabled=False)]),
        obj("CloseButton", [rect(36, 36, size / 2 - 14, size / 2 - 14), image("ads/close"),
                            button(bind(icon_path, "MiniADdIcon_script", "OnCrossbtn"))]),
    ])
    return obj("CrossPromo", [place(size, size, x, y, TOP_LEFT)], [icon])


def find(children, name):
    return next(c for c in children if c["name"] == name)


def hook(o, component):
    o["components"].append(component)


def add_to_menu(document):
    objects = document["objects"]
    canvas = find(objects, "Canvas")
    kids = canvas["children"]
    main = find(kids, "MainPanel")
    hook(main, {"type": "BackToMainMenuAd", "sceneIndex": PLACE_MENU})
    main["children"].append(cross_promotion("Canvas/MainPanel", -W / 2 + 100, H / 2 - 100))
    hook(find(kids, "modeSelection"), {"type": "SelectionSceneAds", "sceneIndex": PLACE_MODES})
    for panel in ("Ramptrack", "Impossibletrack", "DeathTrack", "Galaxytrack", "Multitrack"):
        hook(find(kids, panel), {"type": "ShowSmartBanner", "sceneIndex": PLACE_LEVELS})
    hook(find(kids, "LoadingPanel"), {"type": "LoadingAd", "sceneIndex": PLACE_LOADING})
    # A banner only: the main panel's own hook brings an interstitial when the player stays.
    hook(find(kids, "QuitPanel"), {"type": "ShowSmartBanner", "sceneIndex": PLACE_QUIT})
    objects.insert(0, facade())


def add_to_gameplay(document, handler):
    objects = document["objects"]
    canvas = find(objects, "Canvas")
    kids = canvas["children"]
    hook(find(kids, "CarSelectionPanel"), {"type": "ShowSmartBanner",
                                           "sceneIndex": PLACE_SHOWROOM})
    for name, index in (("PausePanel", PLACE_PAUSE), ("FailPanel", PLACE_FAIL),
                        ("CompletePanel", PLACE_COMPLETE)):
        hook(find(kids, name), {"type": "PanelAds", "PanelAdsIndex": index,
                                "SmartBannerIndex": PLACE_AFTER_PANEL})
    # The fail panel's video button plays a rewarded video; the video pays the coins.
    dialog = find(find(kids, "FailPanel")["children"], "Dialog")
    video = find(dialog["children"], "FailVideoButton")
    next(c for c in video["components"] if c["type"] == "Button")["onClick"] = [
        bind("PelloryAds", "PelloryAds", "ShowRewardedVideo", PLACE_VIDEO)]
    complete = find(kids, "CompletePanel")
    complete["children"].append(cross_promotion("Canvas/CompletePanel", -W / 2 + 100,
                                                H / 2 - 100))
    objects.insert(0, obj("VideoReward", [
        {"type": "AdReward", "onReward": [bind(handler, "GamePlayHandler", "rewardvido")]}]))
    objects.insert(0, facade())
