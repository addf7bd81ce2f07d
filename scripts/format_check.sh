#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that the C++ sources follow .clang-format: names every file that does
# not and exits 1. clang-format -i FILE... applies the format.
set -uo pipefail
cd "$(dirname "$0")/.."
failed=0
while read -r f; do
  if ! clang-format --dry-run -Werror --style=file "$f" 2>/dev/null; then
    echo "not formatted: $f" >&2
    failed=1
  fi
done < <(find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) | sort)
exit $failed
