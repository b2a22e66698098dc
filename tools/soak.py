#!/usr/bin/env python3
"""Plays the game without a break and watches what a long session costs.

    python3 tools/soak.py --minutes 120 --out docs/soak        # two hours of game time
    python3 tools/soak.py --minutes 120 --window-seconds 240 --display :82 --out docs/soak
    python3 tools/soak.py --minutes 1 --check                  # the short run ctest makes

One game process is driven through its console on a pipe (`--script -`), so that it lives
for the whole run and can be looked at from outside while it plays. It goes round the modes,
one level of each in turn (the next level of a mode on each round), on the autopilot:
every other drive is restarted part-way (the R key and the restart operation in turn),
every finished drive goes back to the menu through the complete panel's button, and each
round ends with a ride in the motorbike area. Every --sample game seconds it notes:

- resident memory (VmRSS of /proc/PID/status), in MiB;
- the open files (entries of /proc/PID/fd);
- the log's size (skyway.log with its rotations), in KiB;
- the step cost: wall and CPU milliseconds per game second since the last sample, counting
  everything the game did in between (scene loads included).

Headless, game time runs far faster than real time. --window-seconds adds a windowed part
(every frame drawn, under DISPLAY or --display) of that many real seconds after the
headless one, in a process of its own, sampled the same way. The samples are written as
OUT.csv and drawn as OUT.svg. After the warm-up (the first sixth of the game time) every
figure should stay flat: with --check the run fails when memory grows by more than
--max-rss-growth MiB, the open files by more than --max-fd-growth, the log passes
--max-log-mib, a drive never finishes, or the console answers an error.
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# Mode numbers as the menu stores them, with the level files' prefix.
MODES = ((0, "Ramps"), (1, "Impossible"), (2, "Death"), (3, "Galaxy"), (4, "Multi"))
FPS = 60  # the console's frame rate, for the game time of `frames N`
CHUNK = 5.0  # game seconds run between looks at the drive's state
DRIVE_LIMIT = 400.0  # a drive not finished by then is counted as stuck
COLUMNS = ("phase", "kind", "game_s", "wall_s", "rss_mib", "open_files", "log_kib", "data_kib",
           "wall_ms_per_game_s", "cpu_ms_per_game_s", "scene", "drives", "restarts",
           "menu_returns", "bike_rides")


def level_counts(assets):
    names = os.listdir(os.path.join(assets, "levels"))
    counts = []
    for mode, prefix in MODES:
        n = sum(1 for f in names if f.startswith(prefix) and f.endswith(".json"))
        counts.append((mode, prefix, n))
    return counts


class Game:
    """The game process and its console: commands go in, their answers come back."""

    def __init__(self, argv, stderr, env):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=stderr, env=env, text=True, bufsize=1)
        self.sync = 0
        self.errors = []
        self.ticks = os.sysconf("SC_CLK_TCK")

    def send(self, *lines):
        """Sends lines and waits for them all to be done; returns their answers."""
        self.sync += 1
        mark = "@soak %d" % self.sync
        self.proc.stdin.write("\n".join(lines + ("echo " + mark,)) + "\n")
        self.proc.stdin.flush()
        answers = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("the game ended (status %s) after: %s" %
                                   (self.proc.poll(), "; ".join(lines)))
            line = line.rstrip("\n")
            if line == mark:
                return answers
            if line.startswith("error:"):
                self.errors.append("%s -> %s" % ("; ".join(lines), line))
            answers.append(line)

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / self.ticks

    def rss_mib(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
        return 0.0

    def open_files(self):
        return len(os.listdir("/proc/%d/fd" % self.proc.pid))

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.close()
        except (BrokenPipeError, ValueError):
            pass
        try:
            return self.proc.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            return self.proc.wait()


class Soak:
    """One game process played for a stretch, with its samples."""

    def __init__(self, game, phase, data, sample_every, samples, drive_cap=None,
                 read_log=False):
        self.read_log = read_log
        self.game, self.phase, self.data = game, phase, data
        self.sample_every = sample_every
        self.drive_cap = drive_cap
        self.samples = samples
        self.game_s = 0.0
        self.next_sample = 0.0
        self.counts = {"drives": 0, "restarts": 0, "menu_returns": 0, "bike_rides": 0}
        self.stuck = []
        self.over = lambda soak: False
        self.scene = ""
        game.send()  # started and reading its console
        self.start_wall = time.monotonic()
        self.last_wall = self.start_wall
        self.last_cpu = game.cpu_seconds()
        self.last_game = 0.0

    def log_kib(self):
        total = 0
        for name in os.listdir(self.data):
            if name.startswith("skyway.log"):
                total += os.path.getsize(os.path.join(self.data, name))
        return total / 1024.0

    def data_kib(self):
        total = 0
        for folder, _, files in os.walk(self.data):
            total += sum(os.path.getsize(os.path.join(folder, f)) for f in files)
        return total / 1024.0

    def sample(self, kind="timer"):
        """A timer sample every sample_every game seconds (the step cost is measured
        between them); a menu sample after each return to the menu, the one scene seen
        again and again the same way, for its memory."""
        wall, cpu = time.monotonic(), self.game.cpu_seconds()
        span = self.game_s - self.last_game
        timer = kind == "timer"
        row = {
            "phase": self.phase,
            "kind": kind,
            "game_s": round(self.game_s, 1),
            "wall_s": round(wall - self.start_wall, 2),
            "rss_mib": round(self.game.rss_mib(), 2),
            "open_files": self.game.open_files(),
            "log_kib": round(self.log_kib(), 1),
            "data_kib": round(self.data_kib(), 1),
            "wall_ms_per_game_s":
                round(1000 * (wall - self.last_wall) / span, 3) if span and timer else "",
            "cpu_ms_per_game_s":
                round(1000 * (cpu - self.last_cpu) / span, 3) if span and timer else "",
            "scene": self.scene,
        }
        row.update(self.counts)
        self.samples.append(row)
        if timer:
            self.last_wall, self.last_cpu, self.last_game = wall, cpu, self.game_s
            self.next_sample += self.sample_every

    def play(self, seconds=0.0, frames=0, lines=()):
        """Sends lines, then moves game time on by seconds (in chunks no longer than the
        sampling step) and frames, sampling whenever a sample is due."""
        answers = self.game.send(*lines) if lines else []
        if frames:
            self.game.send("frames %d" % frames)
            self.game_s += frames / FPS
        while seconds > 1e-9:
            step = min(seconds, max(self.next_sample - self.game_s, 1.0 / FPS))
            self.game.send("run %.4f" % step)
            self.game_s += step
            seconds -= step
            if self.game_s >= self.next_sample - 1e-9:
                self.sample()
        return answers

    def drive(self, mode, level, restart):
        """One level on the autopilot to its finish, restarted part-way when asked."""
        self.scene = "Stunt_GamePlay"
        self.play(frames=2, lines=("store set int mode %d" % mode,
                                   "store set int level_number %d" % level,
                                   "load Stunt_GamePlay"))
        self.play(frames=2, lines=("click Button@Selectbtn", "autopilot on"))
        cap = self.drive_cap or DRIVE_LIMIT
        if restart:
            self.play(seconds=min(12.0, cap / 2))
            if restart == "key":
                self.play(frames=1, lines=("key down r",))
                self.play(frames=3, lines=("key up r",))
            else:
                self.play(frames=3, lines=("call GamePlayHandler.OnRestart",))
            self.counts["restarts"] += 1
            self.play(frames=2, lines=("autopilot on",))
        driven, finished = 0.0, False
        while driven < cap and not finished and not self.over(self):
            self.play(seconds=min(CHUNK, cap - driven))
            driven += CHUNK
            finished = self.game.send("active DestinationPoint.CompletePanel") == ["true"]
        if not finished and not self.drive_cap and not self.over(self):
            self.stuck.append("mode %d level %d" % (mode, level))
        self.counts["drives"] += 1
        # Back to the menu the way a player goes: through the complete panel after a finish,
        # by loading it when the drive was cut short.
        self.scene = "Stunt_MainMenu"
        leave = "click Button@CompleteNextButton" if finished else "load Stunt_MainMenu"
        self.play(seconds=2.0, lines=(leave,))
        self.counts["menu_returns"] += 1
        self.menu_sample()

    def menu_sample(self):
        if self.read_log:
            self.game.send("log", "events")
        self.sample("menu")

    def ride(self):
        """The motorbike area: full throttle, R held a moment, then back to the menu."""
        self.scene = "Bike_Playground"
        self.play(frames=2, lines=("load Bike_Playground",))
        self.play(seconds=15.0, lines=("key down 2",))
        self.play(seconds=0.5, lines=("key up 2", "key down r"))
        self.play(seconds=5.0, lines=("key up r",))
        self.scene = "Stunt_MainMenu"
        self.play(seconds=2.0, lines=("load Stunt_MainMenu",))
        self.counts["bike_rides"] += 1
        self.counts["menu_returns"] += 1
        self.menu_sample()

    def run(self, levels, until):
        """Rounds of every mode and the bike until until() says the stretch is over."""
        self.over = until
        self.sample()
        drive = 0
        rnd = 0
        while not until(self):
            for mode, _, count in levels:
                restart = (None, "key", None, "operation")[drive % 4]
                self.drive(mode, rnd % count, restart)
                drive += 1
                if until(self):
                    break
            else:
                self.ride()
            rnd += 1
        self.sample()


def run_phase(args, phase, headless, until, samples, levels, sample_every):
    with tempfile.TemporaryDirectory(prefix="skyway-soak-") as scratch:
        data = os.path.join(args.keep, phase) if args.keep else scratch
        os.makedirs(data, exist_ok=True)
        with open(os.path.join(scratch, "stderr.txt"), "w") as stderr:
            env = dict(os.environ)
            if not headless and args.display:
                env["DISPLAY"] = args.display
            game = Game(command(args, data, headless), stderr, env)
            cap = args.drive_seconds if headless else args.window_drive_seconds
            soak = Soak(game, phase, data, sample_every, samples, cap,
                        args.read_log)
            failure = None
            try:
                soak.run(levels, until)
            except RuntimeError as e:
                failure = str(e)
            status = game.close()
        with open(os.path.join(scratch, "stderr.txt")) as f:
            tail = f.read()[-2000:]
    return soak, status, failure, tail


def command(args, data, headless):
    argv = [args.skyway, "--script", "-", "--data-dir", data, "--packaged-dir", args.assets,
            "--scene", "Stunt_MainMenu", "--seed", str(args.seed)]
    if headless:
        argv.insert(1, "--headless")
    if args.core is not None:
        argv = ["taskset", "-c", str(args.core)] + argv
    return argv


def write_csv(path, samples):
    with open(path, "w") as f:
        f.write(",".join(COLUMNS) + "\n")
        for row in samples:
            f.write(",".join(str(row[c]) for c in COLUMNS) + "\n")


def svg_panel(x0, y0, w, h, title, unit, series, colours):
    """One chart: each of series is a list of (game minutes, value) drawn as a line."""
    points = [p for s in series for p in s if p[1] != ""]
    if not points:
        return ""
    xmax = max(p[0] for p in points) or 1.0
    vmax = max(p[1] for p in points)
    vmin = min(p[1] for p in points)
    top = vmax * 1.1 if vmax > 0 else 1.0
    bottom = 0.0
    out = ['<rect x="%d" y="%d" width="%d" height="%d" fill="white" stroke="#999"/>'
           % (x0, y0, w, h)]
    out.append('<text x="%d" y="%d" font-size="14" font-weight="bold">%s (%s): %.4g to %.4g'
               '</text>' % (x0, y0 - 6, title, unit, vmin, vmax))
    for k in range(5):
        v = bottom + (top - bottom) * k / 4
        y = y0 + h - h * k / 4
        out.append('<line x1="%d" y1="%.1f" x2="%d" y2="%.1f" stroke="#eee"/>' % (x0, y, x0 + w, y))
        out.append('<text x="%d" y="%.1f" font-size="11" text-anchor="end">%.4g</text>'
                   % (x0 - 4, y + 4, v))
    for k in range(5):
        m = xmax * k / 4
        x = x0 + w * k / 4
        out.append('<text x="%.1f" y="%d" font-size="11" text-anchor="middle">%.3g min</text>'
                   % (x, y0 + h + 14, m))
    for s, colour in zip(series, colours):
        pts = ["%.1f,%.1f" % (x0 + w * m / xmax, y0 + h - h * (v - bottom) / (top - bottom))
               for m, v in s if v != ""]
        if pts:
            out.append('<polyline fill="none" stroke="%s" stroke-width="1.5" points="%s"/>'
                       % (colour, " ".join(pts)))
    return "\n".join(out)


def write_svg(path, samples):
    panels = (("Resident memory", "MiB", "rss_mib"), ("Open files", "count", "open_files"),
              ("Log with rotations", "KiB", "log_kib"),
              ("Step cost", "wall ms per game s", "wall_ms_per_game_s"))
    phases = sorted({r["phase"] for r in samples}, key=lambda p: p != "headless")
    # Memory at the menu returns (the same scene each time) and at the timer samples (in
    # whatever scene was up); the other figures at the timer samples.
    palette = {("headless", "menu"): ("#1f6fb4",), ("headless", "timer"): ("#9cc3e6",),
               ("window", "menu"): ("#d0601a",), ("window", "timer"): ("#f0b890",)}
    # A column for each part (their scales differ a thousandfold), a row for each figure.
    w, h, margin, gap = 420, 130, 70, 60
    size = (len(phases) * (w + margin) + 20, len(panels) * (h + gap) + 60)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
             'font-family="sans-serif">' % size,
             '<rect width="100%" height="100%" fill="#fafafa"/>']
    parts.append('<text x="10" y="20" font-size="13">Soak by game minutes: memory at each '
                 'return to the menu (dark) and at the timer samples (light)</text>')
    for j, phase in enumerate(phases):
        for i, (title, unit, key) in enumerate(panels):
            x0 = margin + j * (w + margin)
            y0 = 60 + i * (h + gap)
            kinds = ("menu", "timer") if key == "rss_mib" else ("timer",)
            series = [[(r["game_s"] / 60.0, r[key]) for r in samples
                       if r["phase"] == phase and r["kind"] == k] for k in kinds]
            colours = [palette[(phase, k)][0] for k in kinds]
            parts.append(svg_panel(x0, y0, w, h, "%s, %s" % (phase, title), unit, series,
                                   colours))
    parts.append("</svg>")
    with open(path, "w") as f:
        f.write("\n".join(parts) + "\n")


def read_csv(path):
    numbers = {"game_s", "wall_s", "rss_mib", "log_kib", "data_kib", "wall_ms_per_game_s",
               "cpu_ms_per_game_s"}
    samples = []
    with open(path) as f:
        header = f.readline().rstrip("\n").split(",")
        for line in f:
            row = dict(zip(header, line.rstrip("\n").split(",")))
            for k, v in row.items():
                if k in numbers and v != "":
                    row[k] = float(v)
                elif k not in numbers and k not in ("phase", "kind", "scene"):
                    row[k] = int(v)
            samples.append(row)
    return samples


def summary(samples, phase, warm_s):
    """The figures at the warm-up and at the end. Memory is compared between menu samples,
    the one scene met again and again the same way (a level's own size would hide or fake a
    trend); the other figures between timer samples."""
    timer = [r for r in samples if r["phase"] == phase and r["kind"] == "timer"]
    menu = [r for r in samples if r["phase"] == phase and r["kind"] == "menu"]
    if not timer:
        return None

    def warm_and_after(rows):
        warm = next((r for r in rows if r["game_s"] >= warm_s), rows[-1])
        return warm, [r for r in rows if r["game_s"] >= warm["game_s"]]

    warm, after = warm_and_after(timer)
    mem_warm, mem_after = warm_and_after(menu or timer)
    costs = [r["wall_ms_per_game_s"] for r in after if r["wall_ms_per_game_s"] != ""]
    cpus = [r["cpu_ms_per_game_s"] for r in after if r["cpu_ms_per_game_s"] != ""]

    def mean(values):
        return sum(values) / len(values) if values else 0.0

    # A sample's cost depends on the level it fell in, so the ends are compared as means over
    # a stretch as long as the warm-up (a round of every mode or more), not sample by sample.
    span = max(1, round(len(costs) * warm_s / max(1e-9, timer[-1]["game_s"] - warm_s)))

    return {
        "warm": warm, "end": timer[-1],
        "mem_scene": "menu" if menu else "any scene",
        "rss_warm": mem_warm["rss_mib"], "rss_end": mem_after[-1]["rss_mib"],
        "rss_max": max(r["rss_mib"] for r in mem_after),
        "rss_peak": max(r["rss_mib"] for r in timer + menu),
        "fd_max": max(r["open_files"] for r in after),
        "log_max": max(r["log_kib"] for r in timer),
        "cost_first": mean(costs[:span]), "cost_last": mean(costs[-span:]),
        "cpu_first": mean(cpus[:span]), "cpu_last": mean(cpus[-span:]),
        "cost_mean": mean(costs), "cpu_mean": mean(cpus),
    }


def report(phase, s):
    w, e = s["warm"], s["end"]
    print("%s: %.1f game min in %.1f s wall; %d drives, %d restarts, %d menu returns, "
          "%d bike rides" % (phase, e["game_s"] / 60, e["wall_s"], e["drives"], e["restarts"],
                             e["menu_returns"], e["bike_rides"]))
    print("  memory     %.1f MiB at warm-up (%.0f game min), %.1f MiB at the end (%s), "
          "%.1f MiB the most of any sample" % (s["rss_warm"], w["game_s"] / 60, s["rss_end"],
                                               s["mem_scene"], s["rss_peak"]))
    print("  open files %d at warm-up, %d at the end, %d most"
          % (w["open_files"], e["open_files"], s["fd_max"]))
    print("  log        %.1f KiB at warm-up, %.1f KiB at the end, %.1f KiB most"
          % (w["log_kib"], e["log_kib"], s["log_max"]))
    print("  data       %.1f KiB at warm-up, %.1f KiB at the end (the whole data folder)"
          % (w["data_kib"], e["data_kib"]))
    print("  step cost  wall %.2f -> %.2f ms per game s, CPU %.2f -> %.2f (means over the "
          "first and the last stretch as long as the warm-up; all after it wall %.2f, CPU %.2f)"
          % (s["cost_first"], s["cost_last"], s["cpu_first"], s["cpu_last"], s["cost_mean"],
             s["cpu_mean"]))


def main():
    parser = argparse.ArgumentParser(
        description="Plays the game for a long time and samples memory, open files, log "
                    "size and step cost.",
        formatter_class=argparse.RawDescriptionHelpFormatter, epilog=__doc__)
    parser.add_argument("--skyway", default=os.path.join(REPO, "build", "skyway"))
    parser.add_argument("--assets", default=os.path.join(REPO, "assets"))
    parser.add_argument("--minutes", type=float, default=120.0,
                        help="game minutes of headless play (default 120)")
    parser.add_argument("--sample", type=float, default=60.0,
                        help="game seconds between samples (default 60)")
    parser.add_argument("--window-seconds", type=float, default=0.0,
                        help="real seconds of windowed play after the headless part")
    parser.add_argument("--drive-seconds", type=float,
                        help="cut every drive short after this many game seconds, so that a "
                             "short run still goes through every mode and the motorbike")
    parser.add_argument("--read-log", action="store_true",
                        help="read the console's log and events at each menu return, which "
                             "empties the lists the game keeps for it")
    parser.add_argument("--window-drive-seconds", type=float, default=6.0,
                        help="the windowed part's drives are cut short after this many game "
                             "seconds (default 6: software drawing on one core runs well below "
                             "real time, and a round should still fit in a few minutes)")
    parser.add_argument("--window-sample", type=float, default=10.0,
                        help="game seconds between samples of the windowed part (default 10)")
    parser.add_argument("--display", help="X display for the windowed part (else DISPLAY)")
    parser.add_argument("--core", type=int, help="pin the game to this core (taskset)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--out", help="write OUT.csv and OUT.svg")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when anything grows past the limits below")
    parser.add_argument("--max-rss-growth", type=float, default=8.0,
                        help="MiB memory may grow after the warm-up (default 8)")
    parser.add_argument("--max-fd-growth", type=int, default=2,
                        help="open files that may appear after the warm-up (default 2)")
    parser.add_argument("--max-log-mib", type=float, default=32.0,
                        help="MiB the log and its rotations may take (default 32)")
    parser.add_argument("--keep", metavar="DIR",
                        help="play with data folders under DIR (one a part) and keep them")
    parser.add_argument("--redraw", action="store_true",
                        help="play nothing: read OUT.csv, print its figures, draw OUT.svg")
    args = parser.parse_args()
    if args.redraw:
        samples = read_csv(args.out + ".csv")
        for phase in sorted({r["phase"] for r in samples}):
            end = max(r["game_s"] for r in samples if r["phase"] == phase)
            s = summary(samples, phase, end / 6)
            if s:
                report(phase, s)
        write_svg(args.out + ".svg", samples)
        return 0

    levels = level_counts(args.assets)
    samples = []
    failures = []
    phases = []
    if args.minutes > 0:
        phases.append(("headless", True, lambda s: s.game_s >= args.minutes * 60))
    if args.window_seconds > 0:
        limit = args.window_seconds
        phases.append(("window", False, lambda s: time.monotonic() - s.start_wall >= limit))
    for phase, headless, until in phases:
        every = args.sample if headless else args.window_sample
        soak, status, failure, tail = run_phase(args, phase, headless, until, samples, levels,
                                                every)
        if failure:
            failures.append("%s: %s\n%s" % (phase, failure, tail))
        if status != 0:
            failures.append("%s: the game's exit status is %s\n%s" % (phase, status, tail))
        failures += ["%s: %s" % (phase, e) for e in soak.game.errors]
        failures += ["%s: the drive of %s never finished" % (phase, s) for s in soak.stuck]
        s = summary(samples, phase, soak.game_s / 6)
        if not s:
            continue
        report(phase, s)
        if s["rss_max"] - s["rss_warm"] > args.max_rss_growth:
            failures.append("%s: memory grew from %.1f to %.1f MiB after the warm-up"
                            % (phase, s["rss_warm"], s["rss_max"]))
        if s["fd_max"] - s["warm"]["open_files"] > args.max_fd_growth:
            failures.append("%s: open files grew from %d to %d after the warm-up"
                            % (phase, s["warm"]["open_files"], s["fd_max"]))
        if s["log_max"] > args.max_log_mib * 1024:
            failures.append("%s: the log reached %.0f KiB" % (phase, s["log_max"]))
    if args.out:
        write_csv(args.out + ".csv", samples)
        write_svg(args.out + ".svg", samples)
        print("wrote %s.csv and %s.svg" % (args.out, args.out))
    for f in failures:
        print("FAIL: " + f)
    if args.check and failures:
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
