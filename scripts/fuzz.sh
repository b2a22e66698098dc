#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# in build-fuzz/ and runs each for a bounded time on a copy of its seed corpus.
#
#   scripts/fuzz.sh [TARGET...]      all targets when none is named (e.g. scene, console)
#
# SKYWAY_FUZZ_SECONDS   seconds per target (default 30)
# SKYWAY_FUZZ_RSS_MB    memory limit per target in MB (default 2048)
# SKYWAY_FUZZ_PARALLEL  targets run at the same time (default 1)
#
# Words of the scene and script languages for the mutator are in fuzz/dict/.
# Inputs that crash, leak, hang or trip a sanitizer are kept in build-fuzz/fuzz-artifacts/
# and named in the output; the script exits non-zero when any target found one. The tree is
# never written to: the corpora grow in build-fuzz/fuzz-corpus/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${SKYWAY_FUZZ_SECONDS:-30}
rss_mb=${SKYWAY_FUZZ_RSS_MB:-2048}
parallel=${SKYWAY_FUZZ_PARALLEL:-1}
build=build-fuzz

# Longest input per target, in bytes: room for the seeds and a good deal more, but short
# enough that each run goes fast.
declare -A max_len=(
  [scene]=16384 [settings]=4096 [base64]=4096 [cipher]=4096 [script_line]=1024
  [reference]=256 [console]=4096 [store_file]=16384 [store_values]=2048
  [push_message]=8192 [promo_config]=16384 [picture]=32768 [level_description]=16384
  [ghost_trace]=32768 [replay]=8192
)
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then
  targets=(scene settings base64 cipher script_line reference console store_file store_values push_message
    promo_config picture level_description ghost_trace replay)
fi
for target in "${targets[@]}"; do
  if [ -z "${max_len[$target]:-}" ]; then
    echo "unknown fuzz target '$target'" >&2
    exit 2
  fi
done

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_all -j"${SKYWAY_BUILD_JOBS:-4}"

# The store's files go through SQLite's syncs, which cost nothing on a memory file system.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:detect_stack_use_after_return=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ -z "${ASAN_SYMBOLIZER_PATH:-}" ] && command -v llvm-symbolizer >/dev/null 2>&1; then
  export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
fi

# Runs one target and writes what it found to its report; the report's last line says
# "clean" or "FAILED".
run_target() {
  local target=$1
  local corpus=$build/fuzz-corpus/$target
  local artifacts=$build/fuzz-artifacts/$target
  local log=$build/fuzz-logs/$target.log
  local report=$build/fuzz-logs/$target.report
  mkdir -p "$corpus" "$artifacts"
  cp -r fuzz/corpus/"$target"/. "$corpus"/
  local dict=()
  [ -f fuzz/dict/"$target".dict ] && dict=(-dict=fuzz/dict/"$target".dict)
  local status=0
  "$build"/fuzz/fuzz_"$target" "${dict[@]}" -max_total_time="$seconds" \
    -max_len="${max_len[$target]}" -rss_limit_mb="$rss_mb" -malloc_limit_mb="$rss_mb" \
    -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts"/ "$corpus" >"$log" 2>&1 ||
    status=$?
  {
    echo "== fuzz_$target: ${seconds}s, inputs up to ${max_len[$target]} bytes"
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$log" || true
    if [ "$status" -eq 0 ]; then
      echo "clean"
    else
      # The report itself: the sanitizer's or libFuzzer's first error line onwards.
      sed -n '/ERROR\|runtime error\|ALARM\|out-of-memory/,$p' "$log" | head -80
      local input
      input=$(grep -o "Test unit written to [^ ]*" "$log" | tail -1 | cut -d' ' -f5 || true)
      echo "  reproduce: $build/fuzz/fuzz_$target ${input:-INPUT}"
      echo "fuzz_$target FAILED (exit $status); crashing input: ${input:-see $log}"
    fi
  } >"$report"
}

mkdir -p "$build"/fuzz-logs
for target in "${targets[@]}"; do
  rm -f "$build"/fuzz-logs/"$target".report
  run_target "$target" &
  while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
done
wait

failed=()
for target in "${targets[@]}"; do
  report=$build/fuzz-logs/$target.report
  if [ -f "$report" ]; then
    cat "$report"
  else
    echo "fuzz_$target FAILED: it left no report"
  fi
  [ -f "$report" ] && [ "$(tail -1 "$report")" = "clean" ] || failed+=("$target")
done

if [ "${#failed[@]}" -ne 0 ]; then
  echo "fuzz targets that found faults: ${failed[*]}"
  exit 1
fi
echo "every fuzz target ran clean"
