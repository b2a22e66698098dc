#!/usr/bin/env bash
# The advertising consent withdrawn from the Settings screen with the mouse, in a real
# window: consent_withdrawal_test.sh <skyway>
#
# With the consent given, F2 opens Settings; its withdrawal asks first, KEEP leaves the
# consent as it was, WITHDRAW stores it as withdrawn, and the next start of the first scene
# shows the consent panel again. The clicks are at the Settings layout's places in a
# 1280 x 720 window. Exits 77 (skipped) without xdotool.
set -uo pipefail

skyway=$1
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
scratch=$(mktemp -d)
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Starts the game on a scene, reading its script from a pipe.
start() {
  rm -f "$scratch/commands" "$scratch/answers"
  mkfifo "$scratch/commands" "$scratch/answers"
  "$skyway" --script - --data-dir "$scratch/data" --packaged-dir "$repo/assets" --seed 1 \
    --width 1280 --height 720 --no-vsync --mute --scene "$1" <"$scratch/commands" \
    >"$scratch/answers" 2>"$scratch/stderr" &
  game=$!
  exec 3>"$scratch/commands" 4<"$scratch/answers"
}
stop() {
  printf 'quit\n' >&3
  exec 3>&- 4<&-
  wait "$game"
  game=""
}
# Sends script lines and returns the answers printed before the marker line.
ask() {
  local line answers=()
  printf '%s\n' "$@" "echo --done--" >&3
  while IFS= read -r -t 120 line <&4; do
    [ "$line" = "--done--" ] && { printf '%s\n' "${answers[@]}"; return 0; }
    answers+=("$line")
  done
  echo "the game stopped answering (after: $*)" >&2
  cat "$scratch/stderr" >&2
  exit 1
}
click() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  xdotool sync >/dev/null 2>&1 || true
  ask "frames 4" >/dev/null
}

start Stunt_MainMenu
ask "store set int ConsentAd 1" "frames 3" >/dev/null
window=$(xdotool search --sync --limit 1 --name "Skyway Stunts") || fail "no game window"
xdotool key --window "$window" F2
ask "frames 3" >/dev/null
click 408 484 # Withdraw consent
click 709 408 # KEEP
[ "$(ask "store int ConsentAd")" = 1 ] || fail "KEEP withdrew the consent"
click 408 484
click 497 408 # WITHDRAW
[ "$(ask "store int ConsentAd")" = 0 ] || fail "WITHDRAW left the consent given"
stop

start 0
[ "$(ask "frames 30" "active AdsConsentFirstController.consentad_untickpanel")" = true ] ||
  fail "after the withdrawal the first scene did not ask for consent again"
stop
echo "consent withdrawal: passed"
