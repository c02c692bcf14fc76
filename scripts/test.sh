#!/usr/bin/env bash
# Installs what is missing, configures, builds and runs every test.
#   scripts/test.sh            the optimised build with warnings as errors (build/ci)
#   scripts/test.sh asan       the address + undefined-behaviour sanitizer build (build/asan)
#   scripts/test.sh tsan       the thread-sanitizer build of the suites that run threads (build/tsan)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-ci}"
scripts/install-deps.sh

cmake --preset "$preset" >/dev/null
if [ "$preset" = tsan ]; then
  # Only the suites labelled "threads" run here; the others are not built.
  cmake --build --preset "$preset" -j "$(nproc)" --target analysis_tests sim_tests ui_tests
else
  cmake --build --preset "$preset" -j "$(nproc)"
fi
# The 10^9-game agreement with the exact analysis (label "long") is run by hand: ctest -L long.
QT_QPA_PLATFORM=offscreen ctest --preset "$preset" -j "$(nproc)" -LE long
