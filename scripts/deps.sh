#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build and the tests need, only when one is
# missing; packages given as arguments are added (scripts/screenshot.sh).
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config
          qt6-base-dev qt6-serialport-dev libqt6svg6
          libgtest-dev libbenchmark-dev xvfb xauth openssl poppler-utils)
packages+=(desktop-file-utils appstream clang-format "$@")
# The package's manual pages (help2man, man-db), its check (lintian) and the
# tests of the file types and of a double-clicked file (shared-mime-info, gio, pgrep).
packages+=(help2man man-db lintian shared-mime-info libglib2.0-bin procps)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "Installing: ${missing[*]}" >&2
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
