#!/usr/bin/env bash
# Installs what is missing, then configures and builds the game in build/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
