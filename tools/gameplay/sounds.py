"""The sounds of the drive in "Stunt_GamePlay": every car's engine, skid, crash and nitro,
and the coins paid at the finish.

add_to_gameplay() is called by the scene generator on its finished document. Each car gets
a "Sound" child with one object per source (an object holds one audio source the game
reads), and the CarEngineSound component on its root that drives them. The player's
models are heard flat, as the car the player sits behind; the rivals are placed where they
are, so they come from their place on the track and fade with distance.
"""

import cars

ENGINE_LOOPS = {"Idle": "engine_idle", "High": "engine_high", "Skid": "bike_skid"}


def source(clip, spatial, volume=0.0):
    return {"type": "AudioSource", "clip": clip, "loop": bool(clip), "playOnAwake": False,
            "volume": volume, "spatialBlend": spatial}


def car_sound(car, path, spatial):
    """Adds the sound objects and the engine sound component to one car object."""
    children = [{"name": name, "components": [source(clip, spatial)]}
                for name, clip in ENGINE_LOOPS.items()]
    children.append({"name": "Effects", "components": [source("", spatial, 1.0)]})
    car.setdefault("children", []).append({"name": "Sound", "children": children})
    car["components"].append({
        "type": "CarEngineSound",
        "idleSource": f"{path}/Sound/Idle", "highSource": f"{path}/Sound/High",
        "skidSource": f"{path}/Sound/Skid", "effectSource": f"{path}/Sound/Effects",
        # The rivals are quieter than the player's own engine, so they do not drown it.
        "engineVolume": 0.5 if spatial else 0.8,
    })


def child(node, name):
    return next(c for c in node.get("children", []) if c["name"] == name)


def add_to_gameplay(document):
    objects = {o["name"]: o for o in document["objects"]}
    for name, _, _ in cars.MODELS:
        car_sound(objects[name], name, 0)
    for car in objects["Rivals"]["children"]:
        car_sound(car, f"Rivals/{car['name']}", 1)
    # The finish switches its win sound on; the coins of the award ring with it.
    win = child(objects["Endpoint"], "WinSound")
    win.setdefault("children", []).append(
        {"name": "CoinSound", "components": [
            {"type": "AudioSource", "clip": "coin", "playOnAwake": True, "volume": 0.9}]})
