#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# completion_test.sh KAVCTL COMPLETION_FILE: in a plain bash with only the
# completion file sourced, what Tab offers after each command line, in a
# folder that holds a file of every kind the commands take.
set -uo pipefail
kavctl=$1
completion=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$tmp" || exit 1
mkdir sub
touch a.mem B.MEM c.usd p.pfl l.csv s.cgf t.cg2 r.pdf notes.txt

# Each case: the command line up to the cursor (a trailing blank starts a new
# word) and, after "=>", every word offered, in sorted order.
cases=$(cat <<'EOF'
kavctl se=>send settings
kavctl -=>--help --home --version
kavctl --home =>sub
kavctl --home sub inf=>info
kavctl info =>B.MEM a.mem c.usd sub
kavctl convert =>B.MEM a.mem c.usd sub
kavctl convert c.usd -o =>B.MEM a.mem sub
kavctl profile =>p.pfl sub
kavctl send =>B.MEM a.mem p.pfl sub
kavctl send --baud 9600 --device /dev/null a.mem =>B.MEM a.mem p.pfl sub
kavctl send --baud =>115200 19200 38400 57600 9600
kavctl send --ver=>--verify
kavctl send --no-=>--no-backup --no-quickkeys
kavctl diff =>B.MEM a.mem c.usd p.pfl sub
kavctl csv =>export import
kavctl csv export =>B.MEM a.mem c.usd sub
kavctl csv export a.mem -o =>l.csv sub
kavctl csv import =>l.csv sub
kavctl csv import l.csv -o =>B.MEM a.mem sub
kavctl csv --col=>--columns
kavctl print a.mem -o =>r.pdf sub
kavctl read -o =>sub
kavctl read --sys=>--systems
kavctl backup -o =>sub
kavctl restore =>sub
kavctl restore --no-=>--no-backup
kavctl settings =>read send
kavctl settings send =>s.cgf sub t.cg2
kavctl settings read -o =>s.cgf sub t.cg2
kavctl lockouts =>add read send
kavctl lockouts send =>B.MEM a.mem c.usd l.csv notes.txt p.pfl r.pdf s.cgf sub t.cg2
kavctl quickkeys =>read send
kavctl rr count=>counties county
kavctl rr import --=>--agency --cafile --county --help --help-all --home --name --password-stdin --qkey --scid --state --timeout --url --user --output
EOF
)

# One shell for all cases, as at a prompt: the commands' --help is asked once.
offered=$(bash --norc --noprofile -c '
  source "$1" || exit 1
  while IFS= read -r line; do
    typed=${line%%=>*}
    read -ra COMP_WORDS <<<"$typed"
    [[ $typed == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$typed
    COMP_POINT=${#typed}
    COMPREPLY=()
    _kavctl "$2" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s=>%s\n" "$typed" "$(printf "%s\n" "${COMPREPLY[@]}" | sort -u | tr "\n" " ")"
  done' completion "$completion" "$kavctl" <<<"$cases")

failed=0
while IFS= read -r line; do
  typed=${line%%=>*}
  expected=$(tr ' ' '\n' <<<"${line#*=>}" | sort -u | tr '\n' ' ')
  got=$(grep -F -x -- "$typed=>$expected" <<<"$offered" || true)
  if [ -z "$got" ]; then
    echo "\"$typed\": offered \"$(grep -F -- "$typed=>" <<<"$offered" | head -1 | sed 's/^.*=>//')\", expected \"$expected\"" >&2
    failed=1
  fi
done <<<"$cases"
[ "$failed" -eq 0 ] && echo "$(wc -l <<<"$cases") command lines complete as expected"
exit $failed
