#!/usr/bin/env python3
"""Writes the game's sound clips into assets/sounds as small WAV files.

    python3 tools/make_sounds.py          # write every clip below
    python3 tools/make_sounds.py --check  # exit 1 when a file is missing or stale, or a
                                          # scene names a clip that has no file
    python3 tools/make_sounds.py --out DIR  # write DIR/sounds/ instead

Every clip is made here from sine waves and seeded noise, so the files are the same on
every machine: 22050 Hz, mono, 16-bit. Clips meant to repeat (engines, skid, music) carry
a "smpl" chunk with one loop over the whole clip, and are built so the end runs smoothly
into the start: their tones repeat a whole number of times in the clip and their noise is
cross-faded over the seam. The game raises the engines' pitch with the revs, so they are
recorded at the bottom of their range.
"""

import io
import json
import math
import pathlib
import random
import re
import struct
import sys

import assetgen
import wave

ROOT = pathlib.Path(__file__).resolve().parent.parent
SOUNDS = ROOT / "assets" / "sounds"
RATE = 22050
TAU = 2 * math.pi


def frames(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * frames(seconds)


def tone(freq, seconds, harmonics=(1.0,), phase=0.0):
    """A periodic tone; with a whole-number `freq` it repeats exactly every second."""
    n = frames(seconds)
    out = [0.0] * n
    for k, amp in enumerate(harmonics, start=1):
        if amp == 0:
            continue
        step = TAU * freq * k / RATE
        for i in range(n):
            out[i] += amp * math.sin(step * i + phase * k)
    return out


def noise(seconds, seed, smooth=0.0):
    """White noise, optionally smoothed by a one-pole low-pass (0 none .. 1 frozen)."""
    rng = random.Random(seed)
    out, last = [], 0.0
    for _ in range(frames(seconds)):
        last = smooth * last + (1 - smooth) * (rng.random() * 2 - 1)
        out.append(last)
    return out


def highpass(samples, amount):
    """Takes away the slow part (a one-pole low-pass of factor `amount`)."""
    out, low = [], 0.0
    for s in samples:
        low = amount * low + (1 - amount) * s
        out.append(s - low)
    return out


def loop_noise(seconds, seed, smooth, fade=0.08):
    """Noise that repeats without a click: the clip's tail is cross-faded into its head."""
    n, f = frames(seconds), frames(fade)
    raw = noise(seconds + fade, seed, smooth)
    out = raw[:n]
    for i in range(f):
        w = i / f
        out[i] = raw[i] * w + raw[n + i] * (1 - w)
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    out = [0.0] * n
    for p in parts:
        for i, s in enumerate(p):
            out[i] += s
    return out


def scale(samples, gain):
    return [s * gain for s in samples]


def envelope(samples, attack, release, hold=None):
    """Fades in over `attack` s and out over `release` s (after `hold` s, else at the end)."""
    n = len(samples)
    a, r = max(1, frames(attack)), max(1, frames(release))
    end = n if hold is None else min(n, frames(hold) + r)
    out = []
    for i, s in enumerate(samples):
        g = min(1.0, i / a)
        if i >= end - r:
            g *= max(0.0, (end - i) / r)
        out.append(s * g)
    return out


def decay(samples, seconds):
    """Exponential fall to about 1/1000 over `seconds`."""
    k = math.log(1000) / max(1, frames(seconds))
    return [s * math.exp(-k * i) for i, s in enumerate(samples)]


def glide(f0, f1, seconds, harmonics=(1.0,)):
    """A tone whose pitch slides from f0 to f1 Hz."""
    out, phase = [], 0.0
    n = frames(seconds)
    for i in range(n):
        f = f0 + (f1 - f0) * i / max(1, n - 1)
        phase += TAU * f / RATE
        out.append(sum(a * math.sin(phase * k) for k, a in enumerate(harmonics, start=1)))
    return out


def place(length, events):
    """Lays (start second, samples) events onto a silent track of `length` seconds."""
    out = silence(length)
    for start, part in events:
        at = frames(start)
        for i, s in enumerate(part):
            if at + i < len(out):
                out[at + i] += s
    return out


def normalize(samples, peak=0.7):
    top = max((abs(s) for s in samples), default=0) or 1
    return [s * peak / top for s in samples]


def engine(fundamental, seconds, harmonics, rough, seed):
    """A running engine: a firing pulse of whole-number frequency, its harmonics, a slow
    throb and a little exhaust noise, all repeating over the clip."""
    body = tone(fundamental, seconds, harmonics)
    throb = tone(4, seconds)
    body = [s * (0.85 + 0.15 * t) for s, t in zip(body, throb)]
    hiss = scale(highpass(loop_noise(seconds, seed, 0.6), 0.9), rough)
    return mix(body, hiss)


def note(freq, seconds, harmonics=(1.0, 0.3, 0.1)):
    return decay(envelope(tone(freq, seconds, harmonics), 0.005, 0.05), seconds * 1.3)


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


def theme(bpm, bars, chords, seed, bass_harmonics, lead):
    """A short repeating tune: a bass note and an arpeggio per beat, `chords` as MIDI
    note lists, one chord a bar of four beats."""
    beat = 60 / bpm
    length = bars * 4 * beat
    events = []
    for bar in range(bars):
        chord = chords[bar % len(chords)]
        for b in range(4):
            t = (bar * 4 + b) * beat
            events.append((t, scale(note(midi(chord[0] - 12), beat * 0.9, bass_harmonics), 0.8)))
            for k in range(2):
                pitch = chord[(b * 2 + k) % len(chord)] + 12 * lead
                events.append((t + k * beat / 2, scale(note(midi(pitch), beat * 0.45), 0.35)))
        # A soft hi-hat on the off-beats keeps the tune moving.
        for b in range(4):
            hat = decay(highpass(noise(0.05, seed + bar * 4 + b), 0.5), 0.05)
            events.append(((bar * 4 + b + 0.5) * beat, scale(hat, 0.15)))
    track = place(length, events)
    # What rings past the end comes back at the start, so the loop has no seam.
    tail = place(length + 2 * beat, events)[len(track):]
    for i, s in enumerate(tail):
        track[i % len(track)] += s
    return track


def build():
    """Every clip: name -> (samples, loops)."""
    clips = {}

    # Motorbike: a single cylinder, idle and high revs looping, start, gear and skid.
    clips["bike_idle"] = (engine(38, 1.0, (1.0, 0.6, 0.45, 0.2, 0.12), 0.25, 11), True)
    clips["bike_high"] = (engine(96, 1.0, (1.0, 0.5, 0.5, 0.35, 0.25, 0.2), 0.4, 12), True)
    crank = [s * (0.6 + 0.4 * math.sin(TAU * 9 * i / RATE)) for i, s in
             enumerate(glide(20, 38, 0.9, (1.0, 0.6, 0.4, 0.2)))]
    clips["bike_start"] = (envelope(mix(crank, scale(noise(0.9, 13, 0.7), 0.15)), 0.02, 0.15),
                           False)
    clips["bike_gear"] = (decay(mix(tone(1800, 0.08, (1.0, 0.4)), scale(noise(0.08, 14), 0.6)),
                                0.06), False)
    clips["bike_skid"] = (mix(scale(highpass(loop_noise(1.2, 15, 0.3), 0.95), 1.0),
                              scale(tone(900, 1.2, (1.0, 0.0, 0.3)), 0.12)), True)

    # Car: a deeper four-cylinder hum, idle and high revs, plus its events.
    clips["engine_idle"] = (engine(30, 1.0, (1.0, 0.7, 0.5, 0.3, 0.2, 0.1), 0.2, 21), True)
    clips["engine_high"] = (engine(80, 1.0, (1.0, 0.6, 0.5, 0.4, 0.3, 0.25, 0.2), 0.35, 22),
                            True)
    clips["crash"] = (decay(mix(scale(noise(1.2, 23, 0.5), 1.0), scale(noise(1.2, 24), 0.4),
                                scale(glide(90, 40, 1.2), 0.6)), 1.1), False)
    clips["nitro"] = (envelope(mix(scale(highpass(noise(1.0, 25, 0.2), 0.7), 0.7),
                                   scale(glide(200, 600, 1.0), 0.25)), 0.05, 0.3), False)

    # Game events and the UI.
    clips["coin"] = (mix(note(988, 0.09, (1.0, 0.2)),
                         place(0.45, [(0.08, note(1319, 0.35, (1.0, 0.2)))])), False)
    clips["ui_click"] = (decay(mix(tone(1400, 0.04, (1.0, 0.3)), scale(noise(0.04, 31), 0.3)),
                               0.03), False)
    fanfare = [(0.0, note(midi(72), 0.2)), (0.18, note(midi(76), 0.2)),
               (0.36, note(midi(79), 0.2)), (0.54, note(midi(84), 0.9)),
               (0.54, scale(note(midi(76), 0.9), 0.6)), (0.54, scale(note(midi(79), 0.9), 0.6))]
    clips["win"] = (place(1.6, fanfare), False)
    # The start count shows 4, 3, 2 and 1 and then "GO" as it falls by 0.7 a second from 4
    # (rounded to the nearest whole number): one beep as each number appears.
    beep = envelope(tone(660, 0.14, (1.0, 0.25)), 0.005, 0.03)
    go = envelope(tone(1320, 0.45, (1.0, 0.25)), 0.005, 0.15)
    shown = [0.0, 0.5 / 0.7, 1.5 / 0.7, 2.5 / 0.7]
    clips["countdown"] = (place(3.0 / 0.7 + 0.5, [(t, beep) for t in shown] + [(3.0 / 0.7, go)]),
                          False)

    # Music: short tunes that repeat under the menu and the drive.
    clips["menu_theme"] = (theme(120, 2, [[60, 64, 67, 71], [57, 60, 64, 67]], 41,
                                 (1.0, 0.3), 1), True)
    clips["gameplay_theme"] = (theme(140, 2, [[52, 55, 59, 62], [50, 53, 57, 60]], 42,
                                     (1.0, 0.5, 0.3), 1), True)
    return clips


def smpl_chunk(frame_count):
    """One forward loop over the whole clip (the end sample is included)."""
    body = struct.pack("<9I", 0, 0, int(1e9 / RATE), 60, 0, 0, 0, 1, 0)
    body += struct.pack("<6I", 0, 0, 0, frame_count - 1, 0, 0)
    return b"smpl" + struct.pack("<I", len(body)) + body


def encode(samples, loops):
    samples = normalize(samples)
    pcm = struct.pack(f"<{len(samples)}h",
                      *(max(-32767, min(32767, int(round(s * 32767)))) for s in samples))
    buffer = io.BytesIO()
    with wave.open(buffer, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm)
    data = buffer.getvalue()
    if loops:
        chunk = smpl_chunk(len(samples))
        data = data[:4] + struct.pack("<I", len(data) - 8 + len(chunk)) + data[8:] + chunk
    return data


def clip_fields():
    """(component type, field) pairs that name a clip, read from the components' own field
    tables: a text field whose description speaks of a clip."""
    fields = set()
    table = re.compile(r'SKYWAY_COMPONENT\((\w+),.*?\n}', re.S)
    field = re.compile(r't\.field\(\s*"(\w+)",\s*&\w+::\w+,\s*"([^"]*)"', re.S)
    for source in list((ROOT / "engine").rglob("*.cpp")) + list((ROOT / "game").rglob("*.cpp")):
        for match in table.finditer(source.read_text()):
            for name, doc in field.findall(match.group(0)):
                if re.search(r"\bclip\b", doc):
                    fields.add((match.group(1), name))
    return fields


def used_clips():
    """Every clip a scene or level file names, with the files that name it, and the
    click every button makes."""
    fields = clip_fields()
    used = {}

    def visit(objects, where):
        for obj in objects:
            for component in obj.get("components", []):
                for key, value in component.items():
                    if (component.get("type"), key) in fields and isinstance(value, str) and value:
                        used.setdefault(value, set()).add(where)
            visit(obj.get("children", []), where)

    for path in sorted((ROOT / "assets").glob("*/*.json")):
        if path.parent.name in ("scenes", "levels"):
            document = json.loads(path.read_text())
            if isinstance(document, dict):
                visit(document.get("objects", []), path.relative_to(ROOT))
    click = re.search(r'kClickClip = "(\w+)"',
                      (ROOT / "frontend/sound/SoundSystem.h").read_text()).group(1)
    used.setdefault(click, set()).add("frontend/sound/SoundSystem.h")
    return used


def outputs():
    return {f"sounds/{name}.wav": encode(samples, loops)
            for name, (samples, loops) in sorted(build().items())}


def unmade_clips():
    """A clip a scene or the sound system names must have a file or be made here."""
    made = build()
    return [f"no clip '{name}' in assets/sounds (named in {', '.join(map(str, sorted(where)))})"
            for name, where in sorted(used_clips().items())
            if not (SOUNDS / f"{name}.wav").exists() and name not in made]


def main(argv=None):
    return assetgen.run(__doc__, outputs, argv, "make_sounds.py", also=unmade_clips)


if __name__ == "__main__":
    sys.exit(main())
