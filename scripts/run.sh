#!/usr/bin/env bash
# Installs what is missing, configures and builds the optimised build (build/dev) and starts the
# simulator. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)"
exec build/dev/src/ui/pachislot "$@"
