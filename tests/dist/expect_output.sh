#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# expect_output.sh REGEX COMMAND...: runs COMMAND with no display at all and
# passes when it exits 0 and its standard output matches the extended REGEX.
set -uo pipefail
regex=$1
shift
output=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@")
code=$?
printf '%s\n' "$output"
if [ "$code" -ne 0 ]; then
  echo "exit code $code, expected 0" >&2
  exit 1
fi
if ! grep -Eq -- "$regex" <<<"$output"; then
  echo "output does not match: $regex" >&2
  exit 1
fi
