#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# man_page_test.sh PAGE.1.gz PROGRAM: the manual page renders with "man -l"
# without a warning, is named after the program, and holds every option the
# program's --help lists; for a program with commands (kavctl), also every
# command with every option of that command's --help.
set -uo pipefail
page=$1
program=$2
name=$(basename "$program")
failed=0
fail() {
  echo "$page: $*" >&2
  failed=1
}

# As Debian's package checker runs it.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man warns: $warnings"
text=$(LC_ALL=C.UTF-8 MANWIDTH=250 man -l "$page" 2>/dev/null | col -b | sed 's/\xe2\x88\x92/-/g; s/\xe2\x80\x90/-/g')
grep -Eq "^ +$name - [a-z]" <<<"$text" || fail "no NAME line \"$name - ...\""

# The options of a --help text: the words starting with "-" on its option lines.
options_of() {
  grep -E '^  -' | grep -oE -- '(^|[ ,])--?[A-Za-z][A-Za-z0-9-]*' | tr -d ' ,' | sort -u
}
for option in $("$program" --help | options_of); do
  grep -qE -- "(^|[ ,])$option([ ,=]|$)" <<<"$text" || fail "option $option of --help is missing"
done
commands=$("$program" --help | awk '/^Commands/ { listed = 1; next } listed && /^  [a-z]/ { print $1 }')
for command in $commands; do
  # From its heading (a subsection heading is indented less than the text under it) to the next one.
  section=$(awk -v name="$name" -v command="$command" '
    { indent = match($0, /[^ ]/) - 1; line = substr($0, indent + 1) }
    indent > 0 && indent < 5 && index(line, name " ") == 1 {
      if (inside) exit
      inside = line == name " " command || index(line, name " " command " ") == 1
      next
    }
    inside' <<<"$text")
  [ -n "$section" ] || { fail "no section for the command $command"; continue; }
  for option in $("$program" "$command" --help 2>/dev/null | options_of); do
    case $option in -h | --help | --help-all | --home) continue ;; esac  # said once for all commands
    grep -qE -- "(^|[ ,])$option([ ,=]|$)" <<<"$section" || fail "option $option of \"$name $command\" is missing"
  done
done
[ "$failed" -eq 0 ] && echo "$page: renders, with every option${commands:+ of every command}"
exit $failed
