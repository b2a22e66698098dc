# Sourced by the windowed tests: the game in a real window, its script fed through a pipe
# so each step is taken only after the game has answered the one before. Needs $skyway
# and $repo. Exits 77 (skipped) without xdotool.
command -v xdotool >/dev/null || { echo "xdotool is not installed: skipped"; exit 77; }
scratch=$(mktemp -d)
game=""
window=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# Starts the game on SCENE in a WIDTH x HEIGHT window (1280 x 720) on the scratch data folder.
start() {
  rm -f "$scratch/commands" "$scratch/answers"
  mkfifo "$scratch/commands" "$scratch/answers"
  "$skyway" --script - --data-dir "$scratch/data" --packaged-dir "$repo/assets" --seed 1 \
    --width "${2:-1280}" --height "${3:-720}" --no-vsync --mute --scene "$1" \
    <"$scratch/commands" >"$scratch/answers" 2>"$scratch/stderr" &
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
