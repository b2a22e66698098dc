#!/usr/bin/env bash
# Rebinding keys through the settings screen, in a real window: input_settings_test.sh <skyway>
#   [PICTURES_DIR]
#
# Run it on a display (the test suite runs it under xvfb-run). xdotool clicks the settings'
# CONTROLS page, SET on the motorbike's full power and presses K; K must then drive the
# motorbike at full power and 2 no longer. SET on lean forward and a press of Q (the lean
# left key) must move Q, with a message. The game is started again on the same data folder:
# the bindings must still hold, in the store and on the road. With PICTURES_DIR the
# controls pages are kept there as PNGs (1280 x 720 and 720 x 1280).
# Exits 77 (skipped) without xdotool.
set -uo pipefail

skyway=$1
pictures=${2:-}
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$repo/tests/frontend/window/game_window.sh"

# The game on the main menu in a WIDTH x HEIGHT window, and that window.
open_menu() {
  start Stunt_MainMenu "$1" "$2"
  ask "frames 3" >/dev/null
  window=$(xdotool search --sync --limit 1 --pid "$game" --name "Skyway Stunts") ||
    fail "no game window"
}
press() {
  xdotool key --window "$window" "$1"
  ask "frames 3" >/dev/null
}
picture() {
  [ -n "$pictures" ] && ask "screenshot $pictures/$1" >/dev/null
  return 0
}
# Full power on the motorbike playground with KEY held: the speed it reaches in 2 s.
ridden() {
  ask "load Bike_Playground" "fps 50" "frames 20" >/dev/null
  [ "$(ask "scene")" = Bike_Playground ] || fail "the motorbike playground did not load"
  xdotool keydown --window "$window" "$1"
  local speed
  speed=$(ask "frames 100" "get BikeController.bikeSpeed")
  xdotool keyup --window "$window" "$1"
  ask "frames 3" >/dev/null
  echo "$speed"
}
faster() { awk -v s="$1" 'BEGIN { exit !(s > 5) }'; }

# Places in the settings' 1280 x 720 layout, from the window's top-left.
open_menu 1280 720
press F2
click 559 121  # CONTROLS
picture controls-car-1280x720.png
click 529 169  # Motorbike
# The motorbike's rows: Throttle, Front brake, Steer left, Steer right, Full power, ...
full_power_set_y=447
click 776 $full_power_set_y
press k
[ "$(ask "store string bind_bike_power")" = "k,pad rs" ] ||
  fail "SET and K on full power left the store with '$(ask "store string bind_bike_power")'"
# Lean forward, the next row: SET, then Q (lean left's key) moves Q there.
click 776 491
press q
[ "$(ask "store string bind_bike_lean_forward")" = "q" ] ||
  fail "SET and Q on lean forward: '$(ask "store string bind_bike_lean_forward")'"
[ "$(ask "store string bind_bike_lean_left")" = "pad lb" ] ||
  fail "lean left kept Q beside lean forward: '$(ask "store string bind_bike_lean_left")'"
picture controls-bike-1280x720.png
# Esc while a key is awaited cancels and leaves the settings open.
click 776 $full_power_set_y
picture controls-waiting-1280x720.png
press Escape
[ "$(ask "store string bind_bike_power")" = "k,pad rs" ] || fail "Esc changed the binding"
press Escape  # closes the settings

speed=$(ridden k)
faster "$speed" || fail "K held left the bike at $speed km/h: the new binding did not reach it"
stop

# A new start on the same data folder: the bindings still hold.
open_menu 720 1280
speed=$(ridden 2)
faster "$speed" && fail "2 still drives at full power after it was rebound ($speed km/h)"
speed=$(ridden k)
faster "$speed" || fail "K held after a new start left the bike at $speed km/h"
ask "load Stunt_MainMenu" "frames 5" >/dev/null
press F2
click 319 401  # CONTROLS, portrait
click 289 259  # Motorbike
picture controls-bike-720x1280.png
# The help screen lists the bindings as they are now.
press Escape
press F1
picture help-720x1280.png
stop
echo "rebinding through the settings screen: ok"
