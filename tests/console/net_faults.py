#!/usr/bin/env python3
"""The first scene against a failing ad backend, headless and in a window:

    net_faults.py SKYWAY SKYWAY_CIPHER [--window [--window-cases A,B]] [--markdown] [--jobs N]
                  [CASE...]

For each fault the account configuration and the first promoted icon come from a failing
address of tools/promo_backend.py (or a port nobody listens on); the global configuration
and a second icon are sound. Each run gets its script line by line on standard input for
about five seconds of wall time, so that the shortened time-outs (1 s to connect, 3 s in
all) run out within it, then asks `frame-times` for the longest frame. Checked for every
case: the game's log names the failure, no file of the failed icon reaches the icon cache
while the sound icon does, the run ends with status 0, and no frame waits on the network
longer than it may: headless at most httpHeadlessWaitMs (2000 ms) and a margin, in a
window (whose requests never block a frame) at most WINDOW_BOUND_MS. The window's bound
is far above the 20 ms a frame should take, because a software renderer under a virtual
display on a loaded machine draws the menu in 60 to 150 ms with no fault at all (the
"sound" case is the reference), and half the shortest wait a blocking request would cause
(the 1 s connect time-out). The frames of a scene change and the two after it are left
out. The measured figures are printed; --markdown prints them as the table of the README.
"""
import argparse
import concurrent.futures
import json
import os
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

from console_pipe import asker, report
from first_scene_backend import REPO, Run, configuration, tiny_png

HEADLESS_WAIT_MS = 2000
HEADLESS_BOUND_MS = HEADLESS_WAIT_MS + 500
WINDOW_BOUND_MS = 500
RUN_SECONDS = float(os.environ.get("NET_FAULTS_SECONDS", "5"))
GOOD_ICON = "com.maker.good"
FAULT_ICON = "com.maker.fault"

# What the ad package logs of the account configuration: its load counter is 0 when the
# request brought an answer and 1 when it failed.
FAILED = r"Load counter: 1"
# A request that outlives the first scene ends with it, unanswered: no success is all a
# slow backend's run may be held to.
NO_SUCCESS = None

# name, what is wrong, the failing path (None: a port nobody listens on) for the account
# configuration and for the first icon ("": no icon run), and a pattern the log of the
# configuration run must hold.
CASES = [
    ("sound", "nothing (the reference)", "/account.xml", "/icons/" + GOOD_ICON + ".png",
     r"Load counter: 0"),
    ("refused", "nobody listens on the port", None, None, FAILED),
    ("time-out", "the answer never comes (1 s to connect, 3 s in all)", "/_stall/account.xml",
     "/_stall/" + FAULT_ICON + ".png", NO_SUCCESS),
    ("slow drip", "one byte every 100 ms", "/_drip/account.xml", "/_drip/" + FAULT_ICON + ".png",
     NO_SUCCESS),
    ("status 500", "an empty answer with status 500", "/_status/500/account.xml",
     "/_status/500/" + FAULT_ICON + ".png", FAILED),
    ("truncated", "the connection closes halfway", "/_truncated/account.xml",
     "/_truncated/icons/" + FAULT_ICON + ".png", FAILED),
    ("oversized", "9 MB where 8 MiB is the most", "/_bytes/9000000/account.xml",
     "/_bytes/9000000/" + FAULT_ICON + ".png", FAILED),
    ("wrong type", "an HTML page labelled text/html", "/_as-html/page.xml",
     "/_as-html/icons/page/" + FAULT_ICON + ".png", r"Load counter: 0"),
    ("redirect loop", "a redirect to itself", "/_loop/account.xml",
     "/_loop/" + FAULT_ICON + ".png", FAILED),
    ("site-info", "a hosting provider's placeholder page", "/_parked/account.xml",
     "/_parked/" + FAULT_ICON + ".png", FAILED),
    ("wrong passphrase", "the account configuration enciphered with another passphrase",
     "/account-other-passphrase.xml", "", r"Load counter: 0"),
]

HTML_PAGE = "<!DOCTYPE html><html><body><p>Nothing to see here.</p></body></html>\n"


def free_port():
    """A port nothing listens on (bound once, then let go)."""
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def start_backend(www, scratch):
    port_file = os.path.join(scratch, "port")
    backend = subprocess.Popen([sys.executable, os.path.join(REPO, "tools", "promo_backend.py"),
                                "--root", www, "--port-file", port_file, "--request-log",
                                os.path.join(scratch, "requests.log")])
    for _ in range(500):
        if os.path.exists(port_file):
            break
        time.sleep(0.01)
    with open(port_file, encoding="utf-8") as f:
        return backend, "http://127.0.0.1:%d" % int(f.read())


def prepare(run, base, case, part, www):
    """Writes the case's packaged configuration and shortened time-outs into run.packaged;
    `part` ("configuration" or "icon") says which request fails."""
    name, _, account_path, icon_path, _ = case
    settings_file = os.path.join(run.packaged, "app-settings.json")
    with open(settings_file, encoding="utf-8") as f:
        settings = json.load(f)
    settings.update({"httpConnectTimeoutMs": 1000, "httpTotalTimeoutMs": 3000,
                     "httpHeadlessWaitMs": HEADLESS_WAIT_MS})
    with open(settings_file, "w", encoding="utf-8") as f:
        json.dump(settings, f)

    def address(path, file_name):
        return base + path if path is not None else \
            "http://127.0.0.1:%d/%s" % (free_port(), file_name)

    account = base + "/account.xml"
    promoted = [base + "/icons/" + GOOD_ICON + ".png"]
    if part == "configuration":
        account = address(account_path, "account.xml")
    elif name != "sound":
        promoted.insert(0, address(icon_path, FAULT_ICON + ".png"))
    global_file = "global-%s-%s.xml" % (name.replace(" ", "-"), part)
    run.encipher(configuration(promoted, base + "/" + global_file, account),
                 os.path.join(www, global_file))
    run.encipher(configuration([], base + "/" + global_file, account),
                 os.path.join(run.packaged, "UserDetails.xml"))


def play(run, window):
    """One run fed line by line for RUN_SECONDS; its frame figures, output and status."""
    args = [run.skyway, "--script", "-", "--data-dir", run.data, "--packaged-dir",
            run.packaged, "--seed", "2"]
    args += ["--no-vsync", "--mute", "--width", "1280", "--height", "720"] if window else \
        ["--headless"]
    # Standard error goes to a file: a pipe nobody reads would stall the game once full.
    stderr_file = open(os.path.join(run.scratch, "stderr"), "w+", encoding="utf-8")
    game = subprocess.Popen(args, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=stderr_file, text=True, bufsize=1)

    ask = asker(game)

    def frame_times():
        match = re.match(r"(\d+) frames, longest ([\d.]+) ms wall, ([\d.]+) ms CPU",
                         (ask("frame-times") or [""])[0])
        return (int(match.group(1)), float(match.group(2)), float(match.group(3))) if match \
            else (0, float("inf"), float("inf"))

    # The start (the scene's load, the first picture) is not the network's, nor is the
    # menu's load: the frames of a scene change and the two after it are left out.
    ask("frames 2")
    frame_times()
    ask("call AdsConsentFirstController.On_consentokbutton")
    started = time.monotonic()
    frames, longest, cpu, left_out = 0, 0.0, 0.0, 0
    scene = ask("scene")
    while time.monotonic() - started < RUN_SECONDS or frames < 600:
        ask("frames 1" if window else "frames 10")
        now = ask("scene")
        if now != scene:
            scene = now
            ask("frames 2")
            left_out += frame_times()[0]
            continue
        count, wall, cpu_ms = frame_times()
        frames += count
        if wall > longest:
            longest, cpu = wall, cpu_ms
        if not window:
            time.sleep(0.01)
    count, wall, cpu_ms = frame_times()
    frames += count
    if wall > longest:
        longest, cpu = wall, cpu_ms
    scene = ask("scene")
    game.stdin.write("quit\n")
    game.stdin.close()
    game.stdout.read()
    status = game.wait(timeout=30)
    stderr_file.seek(0)
    stderr = stderr_file.read()
    stderr_file.close()
    return {"frames": frames, "wall_ms": longest, "cpu_ms": cpu, "left_out": left_out,
            "scene": scene[0] if scene else "", "status": status, "stderr": stderr}


def cached(data):
    return sorted(f for f in os.listdir(data) if f.startswith("com.maker."))


def log_lines(data):
    """The network's lines of the game's log, bodies of sound answers left out."""
    try:
        with open(os.path.join(data, "skyway.log"), encoding="utf-8", errors="replace") as f:
            text = f.read()
    except OSError:
        return []
    keep = []
    for line in text.splitlines():
        line = re.sub(r"^\S+ \S+ ", "", line)  # the time stamp
        if "WWW Ok!" in line:
            line = line[:line.index("WWW Ok!") + 7]
        if re.search(r"WWW|URL is|icon|no answer|configuration|passphrase|Load counter",
                     line) and line not in keep:
            keep.append(line)
    return keep


def run_case(case, args, base, www, scratch):
    """The case's runs: (part, where) -> figures."""
    name = case[0]
    results = {}
    parts = ["configuration"] + (["icon"] if case[3] != "" else [])
    for part in parts:
        windowed = args.window and (not args.window_cases or name in args.window_cases.split(","))
        for where in ["headless"] + (["window"] if windowed else []):
            folder = os.path.join(scratch, "-".join([name.replace(" ", "-"), part, where]))
            os.makedirs(folder)
            run = Run(args.skyway, args.cipher, folder)
            prepare(run, base, case, part, www)
            result = play(run, where == "window")
            result["log"] = log_lines(run.data)
            result["cached"] = cached(run.data)
            results[(part, where)] = result
    return name, results


def check_case(case, results, failures):
    name, _, _, _, pattern = case
    for (part, where), r in results.items():
        what = "%s, %s (%s)" % (name, part, where)
        if r["status"] != 0:
            failures.append("%s: exit status %d: %s" % (what, r["status"], r["stderr"][-400:]))
        if part == "configuration" and pattern is None:
            if any("Load counter: 0" in line for line in r["log"]):
                failures.append("%s: the configuration came: %s" % (what, r["log"]))
        elif part == "configuration" and not any(re.search(pattern, line) for line in r["log"]):
            failures.append("%s: no log line matches %r: %s" % (what, pattern, r["log"]))
        if part == "icon" and name != "sound" and \
                not any(FAULT_ICON in line or "couldnot find icon" in line for line in r["log"]):
            failures.append("%s: the failed icon is not logged: %s" % (what, r["log"]))
        if FAULT_ICON + ".png" in r["cached"] or any(".part" in f for f in r["cached"]):
            failures.append("%s: icon cache holds %s" % (what, r["cached"]))
        if part == "icon" and r["cached"] != [GOOD_ICON + ".png"]:
            failures.append("%s: the sound icon is not cached: %s" % (what, r["cached"]))
        bound = WINDOW_BOUND_MS if where == "window" else HEADLESS_BOUND_MS
        if not r["wall_ms"] <= bound:
            failures.append("%s: a frame took %.1f ms (at most %d)" % (what, r["wall_ms"], bound))
        if r["scene"] != "Stunt_MainMenu":
            failures.append("%s: the menu is not reached (%s)" % (what, r["scene"]))


def markdown(cases, all_results):
    wheres = [w for w in ("headless", "window")
              if any(key[1] == w for r in all_results.values() for key in r)]
    head = "| Fault | Request | What the game does (log) | Icon cache |"
    for w in wheres:
        head += " Longest frame, %s: wall / CPU ms (frames) |" % w
    lines = [head, "|" + "---|" * (4 + len(wheres))]
    for case in cases:
        results = all_results[case[0]]
        for part in ("configuration", "icon"):
            if (part, "headless") not in results:
                continue
            first = results[(part, "headless")]
            said = "; ".join("`%s`" % line.replace("|", "\\|")[:100] for line in first["log"][:3])
            row = "| %s: %s | %s | %s | %s |" % (case[0], case[1], part, said or "nothing",
                                                 ", ".join(first["cached"]) or "empty")
            for w in wheres:
                r = results.get((part, w))
                row += " %.1f / %.1f (%d) |" % (r["wall_ms"], r["cpu_ms"], r["frames"]) if r \
                    else " |"
            lines.append(row)
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("skyway")
    parser.add_argument("cipher")
    parser.add_argument("--window", action="store_true", help="also run each case in a window")
    parser.add_argument("--window-cases", help="with --window: only these cases (comma list)")
    parser.add_argument("--markdown", action="store_true", help="print the README table")
    parser.add_argument("--jobs", type=int, default=4, help="cases run at once")
    parser.add_argument("cases", nargs="*", help="names of the cases to run (default all)")
    args = parser.parse_intermixed_args()
    cases = [c for c in CASES if not args.cases or c[0] in args.cases]
    scratch = tempfile.mkdtemp(prefix="skyway-net-faults-")
    www = os.path.join(scratch, "www")
    os.makedirs(os.path.join(www, "icons", "page"))
    backend = None
    failures = []
    try:
        backend, base = start_backend(www, scratch)
        with open(os.path.join(www, "icons", GOOD_ICON + ".png"), "wb") as f:
            f.write(tiny_png(20, 200, 20))
        with open(os.path.join(www, "icons", FAULT_ICON + ".png"), "wb") as f:
            f.write(tiny_png(200, 20, 20))
        for page in ("page.xml", os.path.join("icons", "page", FAULT_ICON + ".png")):
            with open(os.path.join(www, page), "w", encoding="utf-8") as f:
                f.write(HTML_PAGE)
        keys = Run(args.skyway, args.cipher, os.path.join(scratch, "keys"))
        keys.encipher(configuration([], "", ""), os.path.join(www, "account.xml"))
        with open(keys.passphrase_file, "w", encoding="utf-8") as f:
            f.write("Another16Letters\n")
        keys.encipher(configuration([], "", ""), os.path.join(www, "account-other-passphrase.xml"))
        with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as pool:
            futures = [pool.submit(run_case, c, args, base, www, scratch) for c in cases]
            all_results = dict(f.result() for f in futures)
        for case in cases:
            check_case(case, all_results[case[0]], failures)
            for (part, where), r in all_results[case[0]].items():
                print("%-16s %-13s %-8s longest %8.1f ms wall %8.1f ms CPU, %5d frames, "
                      "cache %s" % (case[0], part, where, r["wall_ms"], r["cpu_ms"],
                                    r["frames"], r["cached"]))
                for line in r["log"]:
                    print("    " + line[:160])
        if args.markdown:
            print(markdown(cases, all_results))
    finally:
        if backend:
            backend.send_signal(signal.SIGTERM)
            backend.wait()
        if os.environ.get("NET_FAULTS_KEEP"):
            print("kept " + scratch)
        else:
            shutil.rmtree(scratch, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(main())
