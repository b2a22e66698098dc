#!/bin/sh
# Drives every level headless with the autopilot, with the free car and any models named
# (--model N, or --model all for every showroom model), on one core, and fails when any
# drive does not reach the finish. Builds the level tool first when it is missing.
#
#   scripts/prove-levels.sh                 # the free car through every level
#   scripts/prove-levels.sh --model all     # every model through every level
#   scripts/prove-levels.sh Ramps Multi05   # some levels
set -eu
cd "$(dirname "$0")/.."
build=${SKYWAY_BUILD_DIR:-build}
if [ ! -x "$build/skyway-levels" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target skyway-levels
fi
# One core, as the time budget is measured.
if command -v taskset >/dev/null 2>&1; then
  exec taskset -c 0 "$build/skyway-levels" prove "$@"
fi
exec "$build/skyway-levels" prove "$@"
