#!/usr/bin/env bash
# Builds the Debian package from the optimised build (build/ci, configured and built first when
# needed), unpacks it into a temporary folder with dpkg-deb -x and checks it as an installed tree:
# its control fields, that both programs are there and run from there, that desktop-file-validate
# accepts the menu entry, that the icon is where the entry names it, and that it holds nothing else.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if ! { cmake --preset ci && cmake --build --preset ci -j "$(nproc)"; } >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  echo "package-check: the build failed" >&2
  exit 1
fi

if ! (cd build/ci && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  echo "package-check: cpack failed" >&2
  exit 1
fi
debs=("$work"/out/pachislot_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "package-check: expected one pachislot_*.deb, found: ${debs[*]}" >&2
  exit 1
fi
deb="${debs[0]}"
root="$work/root"
dpkg-deb -x "$deb" "$root"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/ci/CMakeCache.txt)"
passed=0
failed=0
check() {  # check WHAT COMMAND...: runs the command, counts and reports the outcome
  local what="$1"
  shift
  if "$@"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "FAILED: $what" >&2
  fi
}
field() { dpkg-deb -f "$deb" "$1"; }
same() { [ "$1" = "$2" ] || { echo "  got '$1', expected '$2'" >&2; false; }; }
matches() { grep -Eq "$2" <<<"$1" || { echo "  '$1' does not match $2" >&2; false; }; }
# Runs a program of the unpacked tree with no display at all.
unpacked() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$@"; }
no_run_path() { ! readelf -d "$1" | grep -Eq 'R(UN)?PATH'; }

# The control fields: the project's version, dependencies computed from the programs.
check "Package is pachislot" same "$(field Package)" pachislot
check "Version is the project's ($version)" same "$(field Version)" "$version"
check "Section is games" same "$(field Section)" games
check "Maintainer is a name and an address" matches "$(field Maintainer)" '^[^<]+ <[^>@]+@[^>]+>$'
check "Description has a summary and a long text" \
  matches "$(field Description | wc -l)" '^([3-9]|[1-9][0-9]+)$'
depends="$(field Depends)"
depends_on() { tr ',' '\n' <<<"$depends" | sed 's/^ *//; s/ .*//' | grep -qxF "$1"; }
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6sql6 libqt6sql6-sqlite; do
  check "Depends names $library (dpkg-shlibdeps): $depends" depends_on "$library"
done

# Both programs, runnable from the unpacked tree.
for program in pachislot pachislot-sim; do
  check "usr/bin/$program is an executable" test -x "$root/usr/bin/$program"
  check "usr/bin/$program keeps no run path into the build" no_run_path "$root/usr/bin/$program"
done
check "pachislot-sim --version" same "$(unpacked pachislot-sim --version)" "pachislot-sim $version"
check "pachislot --version without a display" same "$(unpacked pachislot --version)" \
  "pachislot $version"
check "pachislot refuses an unknown option with exit code 2" \
  bash -c '[ "$(env -u DISPLAY "$0" --bogus 2>/dev/null; echo $?)" = 2 ]' "$root/usr/bin/pachislot"
check "pachislot-sim plays a short run" matches \
  "$(unpacked pachislot-sim --setting 1 --games 3000 --threads 2 --json)" '"payout_rate"'

# The menu entry and its icon.
entry="$root/usr/share/applications/pachislot.desktop"
check "desktop-file-validate accepts the entry silently" \
  same "$(desktop-file-validate "$entry" 2>&1 && echo ok)" ok
key() { sed -n "s/^$1=//p" "$entry"; }
check "the entry starts a program of the package" test -x "$root/usr/bin/$(key Exec)"
check "the entry has a Japanese and an English name" \
  test -n "$(key Name)" -a -n "$(key 'Name\[ja\]')"
icon="$(key Icon)"
icons="$root/usr/share/icons/hicolor"
check "the entry's icon $icon is an SVG in hicolor/scalable" \
  matches "$(file -b "$icons/scalable/apps/$icon.svg")" 'SVG'
check "the entry's icon $icon is a 256 px PNG in hicolor/256x256" \
  matches "$(file -b "$icons/256x256/apps/$icon.png")" '^PNG image data, 256 x 256'

# The hall's preset policies, as the program reads them.
for preset in hall-normal hall-event hall-uniform; do
  check "the hall's preset $preset is a policy file" \
    matches "$(head -c 200 "$root/usr/share/pachislot/hall/$preset.json")" '"schema": "pachislot-hall-policy"'
done

# The documentation, and nothing beyond what is listed here.
check "README and licence in usr/share/doc/pachislot" \
  test -s "$root/usr/share/doc/pachislot/README.md" -a -s "$root/usr/share/doc/pachislot/LICENSE"
expected="usr/bin/pachislot
usr/bin/pachislot-sim
usr/share/applications/pachislot.desktop
usr/share/doc/pachislot/LICENSE
usr/share/doc/pachislot/README.md
usr/share/doc/pachislot/docs/ARCHITECTURE.md
usr/share/doc/pachislot/docs/screenshot.png
usr/share/icons/hicolor/256x256/apps/pachislot.png
usr/share/icons/hicolor/scalable/apps/pachislot.svg
usr/share/pachislot/hall/hall-event.json
usr/share/pachislot/hall/hall-normal.json
usr/share/pachislot/hall/hall-uniform.json"
check "the package holds exactly the installed files" \
  same "$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)" "$expected"

echo "package-check: $(basename "$deb") ($(stat -c %s "$deb") bytes)"
echo "package-check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
