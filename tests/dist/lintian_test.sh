#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# lintian_test.sh PACKAGE_DIR: Debian's package checker on the package that
# package_test.sh left in PACKAGE_DIR. Lists everything it says, information
# included; an error or a warning fails. Skipped (77) without lintian.
set -uo pipefail
command -v lintian >/dev/null || { echo "lintian is not installed (scripts/deps.sh installs it)"; exit 77; }
debs=("$1"/*.deb)
[ -f "${debs[0]}" ] || { echo "no package in $1" >&2; exit 1; }
lintian --display-info "${debs[0]}" >"$1/lintian.txt" 2>&1
code=$?
# Root is warned against running it: that line is no finding about the package.
said=$(grep -v '^running with root privileges is not recommended!$' "$1/lintian.txt")
printf '%s\n' "${said:-lintian: nothing to say about $(basename "${debs[0]}")}"
if grep -Eq '^[EW]: ' <<<"$said"; then
  echo "lintian finds errors or warnings" >&2
  exit 1
fi
[ "$code" -eq 0 ] || { echo "lintian exited with $code" >&2; exit 1; }
