#!/usr/bin/env bash
# Runs one end-to-end console test: run_console_test.sh <skyway> <file.test>
#
# A .test file describes one or more runs of the game, one directive a line:
#   # TEXT             a comment
#   $ ARGS             start a run of the game with these arguments
#   < LINE             a script line of the run (written to the file {script})
#   > LINE             an expected standard output line; the run's whole output must be
#                      exactly its '>' and '~' lines, in order
#   ~ REGEX            an expected output line matching this extended regular expression
#   ? exit N           the expected exit status (default 0)
#   ? stderr N         the run prints exactly N lines on standard error
#   ! TEXT             some standard error line of the run contains TEXT
#   = NAME=VALUE       an environment variable of the run (empty VALUE: unset it)
#   ? kill-after TEXT  feed the script on standard input and keep it open, wait for the
#                      output line TEXT, then kill the game with SIGKILL
#   ? file-size-limit N  the run may write files of at most N KiB (as ulimit -f), so its
#                      writes past that fail as on a full disk
#   % copy SRC DST     copy a folder, before the next run
#   % write FILE TEXT  write TEXT and a newline to FILE
#   % remove PATH      delete a file or folder
#   % pictures W H FILE...  each FILE is a W x H PNG, not one flat colour, and shows
#                      something different from the one before it (screenshots)
# In arguments, script lines and '%' lines, {data} is a data folder made afresh for this file (kept
# across its runs), {tmp} a fresh scratch folder, {packaged} the test packaged data,
# {assets} the game's assets, {script} the run's script file and {x*N} N letters x (for
# overlong values and lines). An argument written {empty} is passed as an empty argument.
set -uo pipefail

skyway=$1
test_file=$2
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/data" "$scratch/tmp"

failures=0
run_number=0
have_run=0
args="" expect_exit=0 expect_stderr_lines="" kill_after="" file_size_limit=""
script_lines=() expected=() stderr_needles=() environment=()

fill() {
  local text=$1
  while [[ $text =~ \{x\*([0-9]+)\} ]]; do
    local count=${BASH_REMATCH[1]} letters
    letters=$(head -c "$count" /dev/zero | tr '\0' x)
    text=${text/"{x*$count}"/$letters}
  done
  text=${text//\{data\}/$scratch/data}
  text=${text//\{tmp\}/$scratch/tmp}
  text=${text//\{packaged\}/$repo/tests/data/console/packaged}
  text=${text//\{assets\}/$repo/assets}
  text=${text//\{script\}/$scratch/script.$run_number}
  printf '%s' "$text"
}

# The run's arguments, placeholders filled in, as the array run_args.
fill_args() {
  read -ra run_args <<<"$(fill "$args")"
  local i
  for i in "${!run_args[@]}"; do
    [ "${run_args[i]}" = "{empty}" ] && run_args[i]=""
  done
}

# The run's script lines, placeholders filled in.
script_text() {
  local line
  for line in "${script_lines[@]}"; do fill "$line"; printf '\n'; done
}

fail() {
  echo "FAIL (run $run_number: $args): $*"
  failures=$((failures + 1))
}

reset_run() {
  args="" expect_exit=0 expect_stderr_lines="" kill_after="" file_size_limit=""
  script_lines=() expected=() stderr_needles=() environment=()
  have_run=0
}

# Waits for the output line, then kills the game; the script stays open until then.
run_and_kill() {
  local fifo=$scratch/stdin.$run_number out=$1 err=$2
  mkfifo "$fifo"
  fill_args
  env "${environment[@]}" "$skyway" "${run_args[@]}" <"$fifo" >"$out" 2>"$err" &
  local pid=$!
  exec 3>"$fifo"
  script_text >&3
  local waited=0
  until grep -qxF -- "$kill_after" "$out" 2>/dev/null; do
    if ! kill -0 "$pid" 2>/dev/null || [ "$waited" -ge 200 ]; then
      fail "never printed '$kill_after'"
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  kill -9 "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  exec 3>&-
}

finish_run() {
  [ "$have_run" = 1 ] || return 0
  local out=$scratch/out.$run_number err=$scratch/err.$run_number status
  local failures_before=$failures
  script_text >"$scratch/script.$run_number"
  local limit=()
  if [ -n "$file_size_limit" ]; then
    # shellcheck disable=SC2016
    limit=(bash -c 'ulimit -f "$0" && exec "$@"' "$file_size_limit")
  fi
  if [ -n "$kill_after" ]; then
    run_and_kill "$out" "$err"
  else
    fill_args
    env "${environment[@]}" timeout 120 "${limit[@]}" "$skyway" "${run_args[@]}" >"$out" 2>"$err" \
      </dev/null
    status=$?
    [ "$status" = "$expect_exit" ] || fail "exit status $status, expected $expect_exit"
  fi
  local actual=()
  mapfile -t actual <"$out"
  local n=${#expected[@]}
  if [ "${#actual[@]}" != "$n" ]; then
    fail "printed ${#actual[@]} lines, expected $n"
  fi
  local i
  for ((i = 0; i < n || i < ${#actual[@]}; i++)); do
    local want=${expected[i]-} got=${actual[i]-<nothing>}
    case $want in
      "> "*) [ "$got" = "${want:2}" ] || fail "line $((i + 1)): '$got', expected '${want:2}'" ;;
      "~ "*) [[ $got =~ ^(${want:2})$ ]] || fail "line $((i + 1)): '$got' does not match '${want:2}'" ;;
      *) fail "line $((i + 1)): unexpected '$got'" ;;
    esac
  done
  if [ -n "$expect_stderr_lines" ]; then
    local lines
    lines=$(wc -l <"$err")
    [ "$lines" = "$expect_stderr_lines" ] || fail "$lines standard error lines, expected $expect_stderr_lines"
  fi
  local needle
  for needle in "${stderr_needles[@]}"; do
    grep -qF -- "$needle" "$err" || fail "standard error lacks '$needle'"
  done
  if [ "$failures" != "$failures_before" ]; then
    echo "--- standard output"; cat "$out"
    echo "--- standard error"; cat "$err"
  fi
  reset_run
}

do_file_step() {
  local verb=$1 rest=$2
  case $verb in
    copy) read -r src dst <<<"$(fill "$rest")"; cp -r "$src" "$dst" ;;
    write) local file=${rest%% *}; file=$(fill "$file"); mkdir -p "$(dirname "$file")"
           printf '%s\n' "$(fill "${rest#* }")" >"$file" ;;
    remove) rm -rf "$(fill "$rest")" ;;
    pictures)
      local answer
      # shellcheck disable=SC2046
      answer=$(python3 "$repo/tests/console/png_check.py" "$verb" $(fill "$rest")) ||
        fail "% $verb $rest: $answer" ;;
    *) echo "bad step '% $verb' in $test_file"; exit 2 ;;
  esac
}

mapfile -t lines <"$test_file"
for line in "${lines[@]}"; do
  case $line in
    "" | "#"*) ;;
    "\$ "*) finish_run; run_number=$((run_number + 1)); args=${line:2}; have_run=1 ;;
    "< "* | "<") script_lines+=("${line:2}") ;;
    "> "* | "~ "*) expected+=("$line") ;;
    ">") expected+=("> ") ;;
    "? exit "*) expect_exit=${line:7} ;;
    "? stderr "*) expect_stderr_lines=${line:9} ;;
    "? kill-after "*) kill_after=${line:13} ;;
    "? file-size-limit "*) file_size_limit=${line:18} ;;
    "! "*) stderr_needles+=("${line:2}") ;;
    # env takes its -u options only before the first NAME=VALUE, so unsets go in front.
    "= "*=) environment=(-u "${line:2:-1}" "${environment[@]}") ;;
    "= "*) environment+=("$(fill "${line:2}")") ;;
    "% "*) finish_run; read -r verb rest <<<"${line:2}"; do_file_step "$verb" "$rest" ;;
    *) echo "bad line in $test_file: $line"; exit 2 ;;
  esac
done
finish_run

[ "$run_number" -gt 0 ] || { echo "no runs in $test_file"; exit 2; }
if [ "$failures" != 0 ]; then
  echo "$test_file: $failures failure(s)"
  exit 1
fi
echo "$test_file: $run_number run(s) passed"
