#!/usr/bin/env bash
# Installs the Debian packages the project needs that are not installed yet. Runs apt-get as
# root, or through sudo for another user. Does nothing when everything is there.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-charts-dev libqt6opengl6-dev libgl-dev libqt6sql6-sqlite
  libgtest-dev libgmock-dev libbenchmark-dev
  libpcg-cpp-dev libcli11-dev nlohmann-json3-dev
  xvfb xauth x11-utils libx11-dev libxtst-dev fonts-noto-cjk qt6-translations-l10n
  librsvg2-bin dpkg-dev file desktop-file-utils clang-format
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends \
  "${missing[@]}"
