#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# kavctl_help.sh KAVCTL --help|--version: what help2man reads to make the
# manual page of kavctl. --help is kavctl's own overview followed by a
# COMMANDS section with every command's --help: a subsection headed by its
# usage line, then its description, notes, options and arguments. The options
# every command has (--help, --help-all, --home) are said once, in the overview.
set -eu
kavctl=$1
case $2 in
  --version) exec "$kavctl" --version ;;
  --help) ;;
  *) echo "usage: $0 KAVCTL --help|--version" >&2; exit 2 ;;
esac
# help2man takes the second usage line for the synopsis when it begins with "or:".
"$kavctl" --help | sed 's/^       kavctl --help/   or: kavctl --help/'
echo
echo '*Commands*'
"$kavctl" --help | awk '/^Commands/ { listed = 1; next } listed && /^  [a-z]/ { print $1 }' |
while read -r command; do
  # help2man takes a line ending in a colon and followed by an indented one for a subsection.
  "$kavctl" "$command" --help 2>/dev/null | awk '
    NR == 1 { sub(/^Usage: /, ""); print $0 ":"; next }
    /^(Options|Arguments):$/ { next }
    /^  (-h, --help|--help-all|--home <DIR>) / { next }
    /^$/ { next }
    { print "  " $0 }'
  echo
done
