#!/usr/bin/env python3
"""Every asset generator's command line, and the driver that runs them all:
asset_command_line_test.py --bin BUILD_DIR

For each generator: --help prints its usage and writes nothing; --out DIR writes into DIR
exactly the files committed under assets/; --check on that folder passes silently, and after
one file is changed and another removed it fails naming both and writes nothing. The driver's
--check over the same folder passes, then fails naming the generator whose file is stale."""
import argparse
import concurrent.futures
import pathlib
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL: " + what)


def generators(bin_dir):
    py = [sys.executable]
    return [
        ("make_pictures", py + [str(ROOT / "tools/make_pictures.py")]),
        ("make_ad_pictures", py + [str(ROOT / "tools/make_ad_pictures.py")]),
        ("make_icons", py + [str(ROOT / "tools/make_icons.py")]),
        ("make_sample_data", [str(bin_dir / "make_sample_data")]),
        ("make_menu_scene", py + [str(ROOT / "tools/make_menu_scene.py")]),
        ("make_gameplay_scene", py + [str(ROOT / "tools/make_gameplay_scene.py")]),
        ("make_bike_scene", py + [str(ROOT / "tools/make_bike_scene.py")]),
        ("skyway-levels build", [str(bin_dir / "skyway-levels"), "build"]),
        ("make_sounds", py + [str(ROOT / "tools/make_sounds.py")]),
    ]


def run(cmd, *args):
    return subprocess.run(cmd + list(args), capture_output=True, text=True)


def files_under(folder):
    return sorted(p.relative_to(folder) for p in folder.rglob("*") if p.is_file())


def exercise(name, cmd, scratch):
    """One generator's round: its own folder under `scratch`; returns what it wrote."""
    out = scratch / name.replace(" ", "-")
    helped = run(cmd, "--help", "--out", str(out))
    check(helped.returncode == 0 and "usage" in helped.stdout.lower(),
          f"{name} --help prints its usage: {helped.stdout[:80]!r} {helped.stderr[:200]}")
    check(not out.exists(), f"{name} --help writes nothing")

    wrote = run(cmd, "--out", str(out))
    check(wrote.returncode == 0, f"{name} --out writes: {wrote.stdout[-300:]} {wrote.stderr}")
    made = files_under(out) if out.exists() else []
    check(len(made) > 0, f"{name} --out writes files")
    for rel in made:
        committed = ASSETS / rel
        check(committed.is_file() and committed.read_bytes() == (out / rel).read_bytes(),
              f"{name} writes {rel} as committed (run the asset build)")

    fresh = run(cmd, "--check", "--out", str(out))
    check(fresh.returncode == 0 and fresh.stdout.strip() == "",
          f"{name} --check passes on what it wrote: {fresh.stdout.strip()[:300]}")
    if len(made) >= 2:
        changed, removed = out / made[0], out / made[-1]
        kept = changed.read_bytes(), removed.read_bytes()
        with open(changed, "ab") as f:
            f.write(b"\0")
        removed.unlink()
        stale = run(cmd, "--check", "--out", str(out))
        check(stale.returncode == 1, f"{name} --check fails on a stale folder")
        check(str(changed) in stale.stdout and str(removed) in stale.stdout,
              f"{name} --check names the changed and the missing file: {stale.stdout[:400]}")
        others = [str(out / rel) for rel in made[1:-1]]
        check(not any(o in stale.stdout for o in others),
              f"{name} --check names only the stale files: {stale.stdout[:400]}")
        check(not removed.exists(), f"{name} --check writes nothing")
        # The folder put back for the driver's run.
        changed.write_bytes(kept[0])
        removed.write_bytes(kept[1])
    return out, made


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", type=pathlib.Path, required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        scratch = pathlib.Path(tmp)
        steps = generators(args.bin)
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            results = list(pool.map(lambda s: exercise(s[0], s[1], scratch), steps))

        # The driver over one folder that holds what every generator wrote.
        whole = scratch / "all"
        for out, made in results:
            for rel in made:
                (whole / rel).parent.mkdir(parents=True, exist_ok=True)
                (whole / rel).write_bytes((out / rel).read_bytes())
        driver = [sys.executable, str(ROOT / "tools/make_assets.py"), "--bin", str(args.bin),
                  "--out", str(whole)]
        fresh = run(driver, "--check")
        check(fresh.returncode == 0, "the driver's --check passes on a fresh folder: "
              + fresh.stdout[-400:])
        menu = whole / "scenes" / "Stunt_MainMenu.json"
        menu.write_text(menu.read_text().replace("RAMPS", "RAMPZ", 1))
        stale = run(driver, "--check")
        check(stale.returncode == 1 and str(menu) in stale.stdout
              and "stale: menu scenes" in stale.stdout,
              "the driver's --check names the stale file and its generator: "
              + stale.stdout[-400:])
        check("RAMPZ" in menu.read_text(), "the driver's --check writes nothing")

    if failures:
        print("%d failure(s)" % len(failures))
        return 1
    print("asset command line: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
