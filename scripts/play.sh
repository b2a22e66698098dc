#!/usr/bin/env bash
# Installs what is missing, builds the game alone (not the tests, benchmarks or tools: a
# first build is a few minutes instead of many), and starts it. Extra arguments go to the
# game (see build/skyway --help). scripts/test.sh builds everything.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/build.sh skyway
exec build/skyway "$@"
