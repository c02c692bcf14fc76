#!/usr/bin/env bash
# Installs what is missing, configures the optimised build (build/dev), builds the desktop program
# and starts it. Arguments are passed to the program.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

cmake --preset dev >/dev/null
cmake --build --preset dev -j "$(nproc)" --target pachislot
exec build/dev/src/ui/pachislot "$@"
