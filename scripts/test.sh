#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit, end-to-end console runs).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build.sh
ctest --preset default -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}"
