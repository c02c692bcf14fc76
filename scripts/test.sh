#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh            the optimised build with warnings as errors (build/ci)
#   scripts/test.sh asan       the address + undefined-behaviour sanitizer build (build/asan)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-ci}"
scripts/install-deps.sh

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
# The 10^9-game agreement with the exact analysis (label "long") is run by hand: ctest -L long.
QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$(nproc)" -LE long
