#!/usr/bin/env bash
# Checks that every tracked C++ source is in the project's format (.clang-format); lists the files
# that are not. Mend them with: clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.h.in')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "format-check: these files are not in the project's format:" >&2
  clang-format --dry-run "${sources[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/  \1/p' \
    | sort -u >&2
  exit 1
fi
echo "format-check: ${#sources[@]} files in the project's format"
