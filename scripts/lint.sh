#!/usr/bin/env bash
# Lint: every Python file of the tools, tests and scripts must pass flake8 (.flake8), every
# C++ file must match .clang-format, and the C++ files of the last commit must pass
# .clang-tidy, with one compile command a source from build-lint/ (configured, never built:
# the unity batches of the presets' builds list no source of their own).
# LINT_BUILD_DIR picks another configured folder, LINT_JOBS the parallel clang-tidy runs,
# LINT_TIDY_MAX the most files clang-tidy checks; LINT_ALL=1 checks every file.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

mapfile -t python < <(git ls-files --cached --others --exclude-standard -- \
  'tools/*.py' 'tests/*.py' 'scripts/*.py' | sort -u)
echo "lint: flake8 of ${#python[@]} Python files"
flake8 "${python[@]}"

folders=(engine packages game promo frontend app tests bench tools fuzz)
mapfile -t sources < <(git ls-files --cached --others --exclude-standard -- \
  "${folders[@]/%//*.h}" "${folders[@]/%//*.cpp}" | sort -u)
[ "${#sources[@]}" -gt 0 ] || { echo "lint: no C++ files found"; exit 1; }
echo "lint: clang-format check of ${#sources[@]} files"
printf '%s\0' "${sources[@]}" | xargs -0 -n 50 clang-format --dry-run --Werror

build_dir=${LINT_BUILD_DIR:-}
if [ -z "$build_dir" ]; then
  # Configured each time (a fraction of a second once it exists), so new sources are in it.
  build_dir=build-lint
  cmake --preset default -B "$build_dir" -DCMAKE_UNITY_BUILD=OFF >/dev/null
fi

# The changed sources, and for a changed header the source of the same name; headers are
# checked through the sources that include them.
if [ "${LINT_ALL:-0}" = 1 ]; then
  changed=("${sources[@]}")
elif git rev-parse -q --verify HEAD~1 >/dev/null; then
  mapfile -t changed < <(git diff --name-only --diff-filter=d HEAD~1 -- '*.h' '*.cpp')
else
  changed=()
fi
tidy=()
for file in "${changed[@]}"; do
  candidate=${file%.h}
  candidate=${candidate%.cpp}.cpp
  [ -f "$candidate" ] || continue
  grep -qF "\"file\": \"$PWD/$candidate\"" "$build_dir/compile_commands.json" && tidy+=("$candidate")
done
mapfile -t tidy < <(printf '%s\n' "${tidy[@]}" | sort -u | sed '/^$/d')
if [ "${#tidy[@]}" -eq 0 ]; then
  echo "lint: no changed C++ sources for clang-tidy"
  exit 0
fi
# About 10 s of one core a file: a commit changing many files gets the first LINT_TIDY_MAX
# of them (LINT_ALL=1 checks everything) so that the step stays quick.
max=${LINT_TIDY_MAX:-40}
if [ "${LINT_ALL:-0}" != 1 ] && [ "${#tidy[@]}" -gt "$max" ]; then
  echo "lint: ${#tidy[@]} changed files; clang-tidy checks the first $max"
  tidy=("${tidy[@]:0:$max}")
fi
echo "lint: clang-tidy on ${#tidy[@]} changed files"
# GCC-only warning flags of the build are unknown to clang.
# Its "N warnings generated" counts (of checks that are off) only hide the findings.
printf '%s\0' "${tidy[@]}" | xargs -0 -n 1 -P "${LINT_JOBS:-$(nproc)}" clang-tidy -p "$build_dir" --quiet \
  --extra-arg=-Wno-unknown-warning-option 2> >(grep -v '^[0-9]* warnings\? generated\.$' >&2)
echo "lint: passed"
