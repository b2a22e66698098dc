#!/usr/bin/env bash
# The player's desktop keys in a real window: desk_keys_test.sh <skyway>
#
# Run it on a display (the test suite runs it under xvfb-run). F3 puts the frame rate at the
# window's top centre and takes it away again; F12 writes a PNG into the pictures folder the
# user's user-dirs.dirs names, a second one in the same second beside it with a counter,
# and says where in the log and on screen (not in the picture); with no pictures folder at
# all the picture goes into the data folder. The window is titled and has an icon. A second
# window taking the focus pauses a drive, and the focus coming back leaves it paused.
# Exits 77 (skipped) without xdotool.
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
  [ -f "$scratch/stderr" ] && tail -20 "$scratch/stderr"
  exit 1
}

home=$scratch/home
mkdir -p "$home/.config" "$home/Mes images"
printf '# the desktop wrote this\nXDG_PICTURES_DIR="$HOME/Mes images"\n' >"$home/.config/user-dirs.dirs"
mkfifo "$scratch/commands" "$scratch/answers"
start() {
  HOME=$home XDG_CONFIG_HOME= "$skyway" --script - --data-dir "$scratch/data" \
    --packaged-dir "$repo/assets" --seed 1 --width 1280 --height 720 --no-vsync --mute \
    --scene Stunt_GamePlay <"$scratch/commands" >"$scratch/answers" 2>"$scratch/stderr" &
  game=$!
  exec 3>"$scratch/commands" 4<"$scratch/answers"
}
ask() {
  local line answers=()
  printf '%s\n' "$@" "echo --done--" >&3
  while IFS= read -r -t 120 line <&4; do
    [ "$line" = "--done--" ] && { printf '%s\n' "${answers[@]}"; return 0; }
    answers+=("$line")
  done
  fail "the game stopped answering (after: $*)"
}
stop() {
  printf 'quit\n' >&3
  wait "$game"
  game=""
  exec 3>&- 4<&-
}
# The notes' white text: the frame rate at the top centre under the help button, the
# toast's strip at the bottom.
corner() { python3 "$repo/tests/frontend/window/note_pixels.py" "$1" 530 100 750 200; }
strip() { python3 "$repo/tests/frontend/window/note_pixels.py" "$1" 300 664 980 700; }

start
ask "frames 3" >/dev/null
window=$(xdotool search --sync --limit 1 --name "Skyway Stunts") || fail "no window titled Skyway Stunts"
if command -v xprop >/dev/null; then
  # The icon is a property the X server takes in its own time: on a busy machine it may come
  # a moment after the window is found.
  icon=""
  for _ in $(seq 50); do
    if xprop -id "$window" _NET_WM_ICON 2>/dev/null | grep -q "= "; then icon=yes; break; fi
    sleep 0.1
  done
  [ -n "$icon" ] || fail "the window has no icon"
fi

# F3 on: the corner changes; F3 off: the picture is as before (the showroom stands still).
# The showroom's clouds have some white in that box too: the note is what F3 adds.
ask "frames 30" "screenshot $scratch/plain.png" >/dev/null
plain=$(corner "$scratch/plain.png")
xdotool key --window "$window" F3
ask "frames 30" "screenshot $scratch/fps.png" >/dev/null
[ "$(corner "$scratch/fps.png")" -gt $((plain + 300)) ] || fail "F3 did not show the frame rate"
xdotool key --window "$window" F3
ask "frames 30" "screenshot $scratch/off.png" >/dev/null
[ "$(corner "$scratch/off.png")" -lt $((plain + 50)) ] || fail "a second F3 did not take the frame rate away"

# F12 twice: two pictures in the named folder, never one over the other.
xdotool key --window "$window" F12
ask "frames 2" "screenshot $scratch/toast.png" >/dev/null
xdotool key --window "$window" F12
ask "frames 2" >/dev/null
shots=("$home/Mes images"/skyway-*.png)
[ "${#shots[@]}" = 2 ] || fail "F12 twice made ${#shots[@]} pictures: ${shots[*]}"
for shot in "${shots[@]}"; do
  python3 "$repo/tests/console/png_check.py" pictures 1280 720 "$shot" >/dev/null ||
    fail "$shot is not a 1280 x 720 PNG"
  [[ $(basename "$shot") =~ ^skyway-[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}-[0-9]{2}-[0-9]{2}(-2)?\.png$ ]] ||
    fail "named $(basename "$shot")"
  grep -qF "info: screenshot saved to $shot" "$scratch/data/skyway.log" || fail "no log line for $shot"
done
[ "$(strip "$scratch/toast.png")" -gt 300 ] || fail "no toast on screen after F12"
# The pictures are the game's: the toast of the first is not in the second.
[ "$(strip "${shots[1]}")" -lt 50 ] || fail "the toast is in the picture"

# Focus: a drive pauses when another window takes the focus, and stays paused on return.
ask "click Button@Selectbtn" "frames 120" >/dev/null
[ "$(ask "visible GamePlayHandler.PausePanel")" = false ] || fail "paused before the focus left"
if python3 -c "import tkinter" 2>/dev/null; then
  python3 - <<'PY' &
import tkinter
root = tkinter.Tk()
root.title("focus thief")
root.after(3000, root.destroy)
root.mainloop()
PY
  thief=$!
  other=$(xdotool search --sync --limit 1 --name "^focus thief$")
  xdotool windowfocus --sync "$other" 2>/dev/null || xdotool windowfocus "$other"
  ask "frames 5" >/dev/null
  [ "$(ask "visible GamePlayHandler.PausePanel")" = true ] || fail "the drive ran on without the focus"
  xdotool windowfocus "$window" 2>/dev/null
  ask "frames 30" >/dev/null
  [ "$(ask "visible GamePlayHandler.PausePanel")" = true ] || fail "the focus coming back resumed it"
  wait "$thief"
else
  echo "no tkinter for a second window: the focus part is left out"
fi
stop

# No pictures folder anywhere: the data folder's own.
rm -rf "$home/.config/user-dirs.dirs" "$home/Mes images"
start
ask "frames 3" >/dev/null
window=$(xdotool search --sync --limit 1 --name "Skyway Stunts") || fail "no window the second time"
xdotool key --window "$window" F12
ask "frames 2" >/dev/null
ls "$scratch/data/screenshots"/skyway-*.png >/dev/null 2>&1 || fail "nothing in the data folder's screenshots"
stop
echo "desk keys: ok"
