#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# man_page.sh OUT.1.gz INCLUDE.h2m PROGRAM [ARG]: the manual page of PROGRAM,
# made by help2man from "PROGRAM [ARG] --help" and "--version" with the
# hand-written sections of INCLUDE, compressed as Debian wants it (gzip -9,
# no name or time stamp).
set -eu
out=$1
include=$2
shift 2
page=${out%.gz}
# help2man runs the program through the shell: quote each word.
program=
for word; do program="$program '$word'"; done
# A sanitizer build's leak report at exit would be taken for a failure.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0} help2man --no-info --section=1 --source="KAV230 LT" \
  --include="$include" --output="$page" "$program"
# The commands of a program with subcommands: their usage line is the
# heading, without help2man's colon, and their description a plain paragraph.
sed -i '/^\.SH COMMANDS/,/^\.SH [^C]/{/^\.SS /{s/:"$/"/;n;s/^\.IP$/.PP/;}}' "$page"
gzip -9nf "$page"
