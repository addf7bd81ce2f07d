#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every source file says its licence in its first line (the second after a "#!" line).
# Usage: license_header_test.sh SOURCE_DIR
set -euo pipefail
cd "$1"
tag='SPDX-License-Identifier: GPL-3.0-or-later'
missing=0
while IFS= read -r -d '' file; do
  if ! head -n 2 "$file" | grep -qF "$tag"; then
    echo "no licence line: $file"
    missing=1
  fi
done < <(find src tests tools bench dist scripts .ci CMakeLists.txt -path tests/data -prune -o -type f \
  \( -name '*.h' -o -name '*.cpp' -o -name '*.h.in' -o -name 'CMakeLists.txt' -o -name '*.cmake' \
     -o -name '*.sh' -o -name '*.py' -o -name '*.bash-completion' -o -path .ci/run \) -print0)
exit "$missing"
