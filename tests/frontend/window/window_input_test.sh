#!/usr/bin/env bash
# Real keyboard and mouse input into the game's window: window_input_test.sh <skyway>
#
# Run it on a display (the test suite runs it under xvfb-run). The game reads its script
# from a pipe, so each step is taken only after the game has answered the one before: a
# mouse click from xdotool on the menu's Play button must open the mode selection, as the
# console's `click` does, and the full-power key held on the keyboard must get the
# motorbike going, F1 must show the help screen and Esc must pause the motorbike's ride;
# in a drive Esc and F1 pause it.
# Exits 77 (skipped) without xdotool.
set -uo pipefail

skyway=$1
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
source "$repo/tests/frontend/window/game_window.sh"
start Stunt_MainMenu

ask "frames 3" >/dev/null
window=$(xdotool search --sync --limit 1 --name "Skyway Stunts") || fail "no game window"

[ "$(ask "active MainMenuHandler.modeSelection")" = false ] || fail "mode selection open at start"
# The Play button's centre in the menu's 1280 x 720 layout, from the window's top-left.
xdotool mousemove --window "$window" 640 378 click 1
xdotool sync >/dev/null 2>&1 || true
[ "$(ask "frames 5" "active MainMenuHandler.modeSelection")" = true ] ||
  fail "the mouse click on Play did not open the mode selection"

# F1 opens the help screen over the game: the window's picture changes.
ask "screenshot $scratch/before-help.png" >/dev/null
xdotool key --window "$window" F1
ask "frames 2" "screenshot $scratch/help.png" >/dev/null
answer=$(python3 "$repo/tests/console/png_check.py" pictures 1280 720 "$scratch/before-help.png" \
  "$scratch/help.png") || fail "F1: $answer"
xdotool key --window "$window" F1

# In a drive Esc is the game's pause, not the settings; F1 over a drive pauses it, and the
# Esc that closes the help goes no further: the pause panel stays up.
ask "store set int mode 0" "store set int level_number 0" "load Stunt_GamePlay" "frames 3" \
  "click Button@Selectbtn" "frames 2" >/dev/null
xdotool key --window "$window" Escape
[ "$(ask "frames 3" "visible GamePlayHandler.PausePanel")" = true ] ||
  fail "Esc did not pause the drive"
# Had that Esc opened the settings too, this one would only close them.
xdotool key --window "$window" Escape
[ "$(ask "frames 3" "visible GamePlayHandler.RcPanel")" = true ] ||
  fail "Esc on the pause panel did not resume the drive"
xdotool key --window "$window" F1
[ "$(ask "frames 3" "visible GamePlayHandler.PausePanel")" = true ] ||
  fail "the help screen over a drive did not pause it"
xdotool key --window "$window" Escape
[ "$(ask "frames 3" "visible GamePlayHandler.PausePanel")" = true ] ||
  fail "closing the help screen with Esc took the pause panel away"

ask "load Bike_Playground" "fps 50" "frames 20" >/dev/null
[ "$(ask "scene")" = Bike_Playground ] || fail "the motorbike playground did not load"
still=$(ask "get BikeController.bikeSpeed")
xdotool keydown --window "$window" 2
speed=$(ask "frames 100" "get BikeController.bikeSpeed")
xdotool keyup --window "$window" 2
awk -v still="$still" -v speed="$speed" 'BEGIN { exit !(speed > still + 5) }' ||
  fail "holding the full-power key left the bike at $speed km/h (from $still)"

# Esc pauses the ride instead of opening the settings over it: the pause panel's RESUME then
# takes a mouse click (the settings, open, would keep the mouse to themselves).
xdotool key --window "$window" Escape
[ "$(ask "frames 3" "get BikePause.paused")" = true ] || fail "Esc did not pause the ride"
xdotool mousemove --window "$window" 640 340 click 1
xdotool sync >/dev/null 2>&1 || true
[ "$(ask "frames 5" "get BikePause.paused")" = false ] ||
  fail "a click on RESUME did not resume the ride (the settings opened over it?)"

printf 'quit\n' >&3
exec 3>&-
wait "$game"
status=$?
game=""
[ "$status" = 0 ] || fail "the game ended with status $status"
echo "window input: mouse and keyboard reached the game"
