#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# open_file_test.sh argument|desktop KAV230LT DIST_DIR SYSTEM_FILE: a system
# file given to the desktop program opens in it, on the offscreen platform.
#   argument: "kav230lt --home H fire.mem", as typed in a shell;
#   desktop:  the menu entry and the file types installed into a private
#             XDG_DATA_HOME, the types checked, then "gio open fire.mem", as a
#             file manager opens a double-clicked file.
# The system shows as open once its channel store is in the working folder;
# the program is then stopped (SIGTERM), and the backup it makes of the open
# systems on the way out must hold the system, by its name.
set -euo pipefail
mode=$1
program=$2
dist=$3
system=$4
tmp=$(mktemp -d)
pid=
# A program that gio started is not this script's child: once ended it may stay
# a zombie until the system reaps it.
running() {
  local state
  state=$(sed 's/^.*) \(.\).*/\1/' "/proc/$1/stat" 2>/dev/null) || return 1
  [ "$state" != Z ]
}
cleanup() {
  if [ -n "$pid" ] && running "$pid"; then kill -KILL "$pid"; fi
  rm -rf "$tmp"
}
trap cleanup EXIT
home=$tmp/home
file=$tmp/files/fire.mem
mkdir -p "$home" "$tmp/files"
cp "$system" "$file"
name=$(sed -n 's/^SYSDATA#,"\([^"]*\)".*/\1/p' "$file" | tr -d '\r')
[ -n "$name" ] || { echo "no system name in $system" >&2; exit 1; }
export QT_QPA_PLATFORM=offscreen

case $mode in
  argument)
    "$program" --home "$home" "$file" >"$tmp/output" 2>&1 &
    pid=$!
    ;;
  desktop)
    export XDG_DATA_HOME=$tmp/data XDG_CONFIG_HOME=$tmp/config XDG_DATA_DIRS=/usr/share
    export KAV230_HOME=$home PATH=$(dirname "$program"):$PATH
    mkdir -p "$XDG_DATA_HOME/applications" "$XDG_DATA_HOME/mime/packages"
    cp "$dist/org.kav230lt.kav230lt.desktop" "$XDG_DATA_HOME/applications/"
    cp "$dist/org.kav230lt.kav230lt.mime.xml" "$XDG_DATA_HOME/mime/packages/org.kav230lt.kav230lt.xml"
    # What the package's triggers run on a desktop.
    update-mime-database "$XDG_DATA_HOME/mime" >/dev/null
    update-desktop-database "$XDG_DATA_HOME/applications"
    failed=0
    for entry in fire.mem:system TWO.PFL:profile police.usd:uasd scan.cgf:close-call scan.cg2:close-call; do
      printf 'x\r\n' >"$tmp/files/${entry%%:*}"
      expected=application/x-kav230lt-${entry#*:}
      [ "${entry#*:}" = uasd ] && expected=application/x-uasd
      type=$(gio info -a standard::content-type "$tmp/files/${entry%%:*}" | sed -n 's/^ *standard::content-type: //p')
      if [ "$type" != "$expected" ]; then
        echo "${entry%%:*} is $type, expected $expected" >&2
        failed=1
      fi
    done
    cp "$system" "$file"
    for type in application/x-kav230lt-system application/x-kav230lt-profile application/x-uasd; do
      handlers=$(gio mime "$type")
      if ! grep -q "^Default application .*: org.kav230lt.kav230lt.desktop$" <<<"$handlers"; then
        echo "the program is not what opens $type:" >&2
        echo "$handlers" >&2
        failed=1
      fi
    done
    [ "$failed" -eq 0 ] || exit 1
    gio open "$file"
    # gio starts the program and returns; it is found by the file it was given.
    for _ in $(seq 100); do
      pid=$(pgrep -f -x "kav230lt $file" || true)
      [ -n "$pid" ] && break
      sleep 0.1
    done
    [ -n "$pid" ] || { echo "gio open started no kav230lt for $file" >&2; exit 1; }
    ;;
  *)
    echo "unknown mode $mode" >&2
    exit 2
    ;;
esac

opened=
for _ in $(seq 300); do
  if compgen -G "$home/temp/run-*/temp2.txt" >/dev/null; then
    opened=1
    break
  fi
  running "$pid" || break
  sleep 0.1
done
[ -n "$opened" ] || { echo "the system was not opened" >&2; cat "$tmp/output" 2>/dev/null >&2; exit 1; }
kill -TERM "$pid"
for _ in $(seq 100); do
  running "$pid" || break
  sleep 0.1
done
if running "$pid"; then
  echo "kav230lt did not end on SIGTERM" >&2
  exit 1
fi
pid=
backups=("$home"/backup/*/"$name.mem")
if [ ! -f "${backups[0]}" ]; then
  echo "the open systems at exit do not include \"$name\":" >&2
  ls -R "$home/backup" >&2
  exit 1
fi
echo "\"$name\" was open"
