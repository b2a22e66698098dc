#!/usr/bin/env python3
"""End-to-end run of the first scene against the local test backend:

    first_scene_backend.py SKYWAY SKYWAY_CIPHER

The packaged configuration names the backend's account and global configurations; the
game must ask for them in that order, filter the promotion list by installed apps and by
addresses without an extension, fill the icon cache with the exact pictures served, leave
the icons alone on the next start, never log its passphrase, and reach the menu. A
corrupted packaged configuration must make no request at all and still reach the menu.
"""
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def tiny_png(r, g, b):
    """A 1 x 1 PNG of one colour: the cache keeps only what decodes as a picture."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    pixels = zlib.compress(bytes([0, r, g, b]))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", pixels) +
            chunk(b"IEND", b""))


def configuration(packages, ur, aur):
    attrs = ['NativePopupCount="%d"' % len(packages), 'DN="Maker"', 'UR="%s"' % ur,
             'AUR="%s"' % aur]
    attrs += ['Package%d="%s"' % (i + 1, p) for i, p in enumerate(packages) if p]
    return "<Ads><IDs %s/></Ads>" % " ".join(attrs)


class Run:
    def __init__(self, skyway, cipher, scratch):
        self.skyway, self.cipher, self.scratch = skyway, cipher, scratch
        self.packaged = os.path.join(scratch, "packaged")
        self.data = os.path.join(scratch, "data")
        self.www = os.path.join(scratch, "www")
        shutil.copytree(os.path.join(REPO, "assets"), self.packaged)
        os.makedirs(self.www)
        settings_file = os.path.join(self.packaged, "app-settings.json")
        with open(settings_file, encoding="utf-8") as f:
            settings = json.load(f)
        self.passphrase = settings["cipherPassphrase"]
        settings.update({"reachability": "lan", "installedPackages": ["com.maker.installed"]})
        with open(settings_file, "w", encoding="utf-8") as f:
            json.dump(settings, f)
        self.passphrase_file = os.path.join(scratch, "passphrase")
        with open(self.passphrase_file, "w", encoding="utf-8") as f:
            f.write(self.passphrase + "\n")

    def encipher(self, text, out):
        plain = os.path.join(self.scratch, "plain.xml")
        with open(plain, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run([self.cipher, "encipher", "--passphrase-file", self.passphrase_file,
                        "--in", plain, "--out", out], check=True)
        os.remove(plain)

    def game(self, script):
        script_file = os.path.join(self.scratch, "script")
        with open(script_file, "w", encoding="utf-8") as f:
            f.write(script)
        return subprocess.run([self.skyway, "--headless", "--script", script_file, "--data-dir",
                               self.data, "--packaged-dir", self.packaged],
                              capture_output=True, text=True, timeout=120)


SCRIPT = """frames 20
get Zandrellocal.xmltype
get ZandrelAds.arlist
call AdsConsentFirstController.On_consentokbutton
run 7
scene
"""


def main():
    skyway, cipher = sys.argv[1], sys.argv[2]
    scratch = tempfile.mkdtemp(prefix="skyway-e2e-")
    backend = None
    try:
        run = Run(skyway, cipher, scratch)
        port_file = os.path.join(scratch, "port")
        request_log = os.path.join(scratch, "requests.log")
        backend = subprocess.Popen([sys.executable, os.path.join(REPO, "tools", "promo_backend.py"),
                                    "--root", run.www, "--port-file", port_file,
                                    "--request-log", request_log])
        for _ in range(500):
            if os.path.exists(port_file):
                break
            time.sleep(0.01)
        with open(port_file, encoding="utf-8") as f:
            base = "http://127.0.0.1:%d" % int(f.read())

        def requests():
            if not os.path.exists(request_log):
                return []
            with open(request_log, encoding="utf-8") as f:
                return f.read().split()

        icons = base + "/icons/"
        os.makedirs(os.path.join(run.www, "icons"))
        served = {"com.maker.racer": tiny_png(200, 30, 30),
                  "com.maker.flyer": tiny_png(30, 30, 200)}
        for name, data in served.items():
            with open(os.path.join(run.www, "icons", name + ".png"), "wb") as f:
                f.write(data)
        run.encipher(configuration([icons + "account.only.png"], "", ""),
                     os.path.join(run.www, "account.xml"))
        promoted = [icons + "com.maker.racer.png", icons + "com.maker.installed.png",
                    icons + "noextension", icons + "com.maker.flyer.png"]
        run.encipher(configuration(promoted, base + "/global.xml", base + "/account.xml"),
                     os.path.join(run.www, "global.xml"))
        packaged_config = os.path.join(run.packaged, "UserDetails.xml")
        run.encipher(configuration([], base + "/global.xml", base + "/account.xml"),
                     packaged_config)

        # First start: the whole sequence.
        result = run.game(SCRIPT)
        lines = result.stdout.split("\n")
        check(result.returncode == 0,
              "first run exits 0 (%d): %s" % (result.returncode, result.stdout))
        check(lines[:1] == ["1"], "the global configuration is the last kind: %s" % lines[:1])
        expected_list = [icons + "com.maker.racer.png", icons + "com.maker.flyer.png"]
        check(len(lines) > 1 and json.loads(lines[1] or "null") == expected_list,
              "promotion list filtered: %s" % lines[1:2])
        check("Stunt_MainMenu" in lines, "the menu is reached: %s" % lines)
        check(requests() == ["/account.xml", "/global.xml", "/icons/com.maker.racer.png",
                             "/icons/com.maker.flyer.png"], "requests in order: %s" % requests())
        for name, data in served.items():
            cached = os.path.join(run.data, name + ".png")
            check(os.path.exists(cached) and open(cached, "rb").read() == data,
                  "cache holds the bytes served for " + name)
        check(not os.path.exists(os.path.join(run.data, "com.maker.installed.png")),
              "no icon for the installed app")
        log_text = open(os.path.join(run.data, "skyway.log"), encoding="utf-8").read()
        check(run.passphrase not in log_text + result.stderr + result.stdout,
              "the passphrase is never logged")

        # Next start: no icon is fetched again.
        before = len(requests())
        result = run.game(SCRIPT)
        check(result.returncode == 0, "second run exits 0")
        check(requests()[before:] == ["/account.xml", "/global.xml"],
              "second run fetches no icon: %s" % requests()[before:])

        # A corrupted packaged configuration: no request, and the menu all the same.
        with open(packaged_config, "r+b") as f:
            f.seek(20)
            f.write(b"!!!!")
        before = len(requests())
        result = run.game(SCRIPT)
        lines = result.stdout.split("\n")
        check(result.returncode == 0, "corrupted run exits 0")
        check(lines[:1] == ["0"], "corrupted configuration stays local: %s" % lines[:1])
        check(requests()[before:] == [], "corrupted configuration makes no request")
        check("Stunt_MainMenu" in lines, "corrupted configuration still reaches the menu")
        log_text = open(os.path.join(run.data, "skyway.log"), encoding="utf-8").read()
        check(run.passphrase not in log_text + result.stderr, "the passphrase is never logged")
    finally:
        if backend:
            backend.send_signal(signal.SIGTERM)
            backend.wait()
        shutil.rmtree(scratch, ignore_errors=True)
    print("%d failure(s)" % len(failures) if failures else "ok")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
