#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAV_BUILD_TESTS=OFF -DKAV_BUILD_BENCH=OFF >/dev/null
cmake --build build
if [ $# -eq 0 ]; then set -- --help; fi
exec build/src/cli/kavctl "$@"
