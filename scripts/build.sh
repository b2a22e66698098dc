#!/usr/bin/env bash
# Installs what is missing, then configures and builds in build/: the targets named on the
# command line (e.g. skyway), or everything (tests and benchmarks too) when none is named.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
cmake --preset default
if [ "$#" -gt 0 ]; then
  targets=()
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build --preset default "${targets[@]}"
else
  cmake --build --preset default
fi
