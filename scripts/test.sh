#!/usr/bin/env bash
# Installs what is missing, builds, checks that every generated asset is fresh, and runs
# every test (unit, end-to-end console runs).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build.sh
python3 tools/make_assets.py --check --bin build
ctest --preset default -j"${CTEST_PARALLEL_LEVEL:-$(nproc)}"
