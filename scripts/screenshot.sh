#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes docs/screenshot.png: the main window as it first opens, on a virtual
# X display, with a fresh temporary program folder. Builds the program first if
# needed (in $BUILD_DIR, default build/, as scripts/run.sh does).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh imagemagick
build=${BUILD_DIR:-build}
if [ ! -x "$build/src/app/kav230lt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAV_BUILD_TESTS=OFF -DKAV_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target kav230lt

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p docs
# Inside the virtual display: start the program, give it time to open its
# window (the splash screen closes after a second), capture the screen and cut
# away the empty screen around the window (there is no window manager).
xvfb-run --auto-servernum --server-args="-screen 0 1280x800x24" bash -c '
  set -euo pipefail
  HOME="$2" XDG_RUNTIME_DIR="$2" "$1" --home "$2/kav230lt" &
  program=$!
  sleep 4
  import -window root -trim +repage docs/screenshot.png
  kill "$program"
  wait "$program" || true
' screenshot "$build/src/app/kav230lt" "$home"
echo "docs/screenshot.png written" >&2
