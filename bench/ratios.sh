#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/ratios.sh BUILD_DIR: prints each speed ratio of the file work from one
# run, against its goal. Builds nothing: BUILD_DIR holds a (Release) build with
# the benchmarks (-DKAV_BUILD_BENCH=ON). Makes a profile of 200 systems (20
# groups of 50 channels, 200 trunk-frequency rows each) in a temporary folder.
# Needs strace for the count of disk syncs.
set -euo pipefail
build=$(realpath "$1")
kavctl=$build/src/cli/kavctl
profile_bench=$build/bench/profile_bench
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
files=$work/files
mkdir -p "$files"

# One system from 20 CSV groups, its trunk-frequency rows filled, then 200 copies under their own names.
for g in $(seq 1 20); do
  for r in $(seq 1 50); do printf '%d.%04d,Channel %d-%d\r\n' $((150 + g)) $((r * 125)) "$g" "$r"; done >"$work/g$g.csv"
done
"$kavctl" --home "$home" csv import "$work"/g{1..20}.csv --columns freq,name --name System -o "$work/one.mem" 2>/dev/null
sed -i 's/^TRKFR#\([0-9]*\),"","","","",""/TRKFR#\1,"0851.\1","","\1","",""/' "$work/one.mem"
printf 'KAV396 PRF V1.01\r\n' >"$work/all.pfl"
for i in $(seq 1 200); do
  sed "2s/^SYSDATA#,\"System\"/SYSDATA#,\"System $i\"/" "$work/one.mem" >"$files/system$i.mem"
  printf '%s\r\n' "$files/system$i.mem" >>"$work/all.pfl"
done

# Seconds of the best of five runs of a command line.
best_of_five() {
  python3 - "$@" <<'PY'
import subprocess, sys, time
best = None
for _ in range(5):
    start = time.perf_counter()
    subprocess.run(sys.argv[1], shell=True, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    took = time.perf_counter() - start
    best = took if best is None else min(best, took)
print(best)
PY
}

report() {  # report WHAT TIME BASE_TIME GOAL
  python3 - "$@" <<'PY'
import sys
what, t, base, goal = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
ratio = t / base
print(f"{what:<58} {t * 1000:9.1f} ms / {base * 1000:8.1f} ms = {ratio:5.2f}x  goal <= {goal}x  "
      f"{'ok' if ratio <= goal else 'OVER'}")
PY
}

echo "load: $(uptime)"
"$profile_bench" --benchmark_filter='open_profile|read_decode_split|quick_save_all|write_sync_rename' \
  --benchmark_format=json --benchmark_out="$work/bench.json" >/dev/null 2>&1
# Real and CPU seconds of one benchmark of that run.
seconds_of() {
  python3 -c 'import json,sys
runs = {b["run_name"].split("/")[0]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
b = runs[sys.argv[2]]
scale = {"ms": 1e3, "us": 1e6, "ns": 1e9, "s": 1}[b["time_unit"]]
print(b[sys.argv[3] + "_time"] / scale)' "$work/bench.json" "$1" "$2"
}
for kind in real cpu; do
  report "open the 200-system profile / read+decode+split ($kind)" "$(seconds_of open_profile $kind)" \
    "$(seconds_of read_decode_split $kind)" 3
  report "quick save of 200 / write+sync+rename loop ($kind)" "$(seconds_of quick_save_all $kind)" \
    "$(seconds_of write_sync_rename $kind)" 1.5
done

# Each sync with the file it was for, so a count above 0 says which files were synced.
strace -f -y -e trace=fdatasync,fsync -o "$work/strace" "$kavctl" --home "$home" diff "$work/all.pfl" "$work/all.pfl" \
  >/dev/null 2>&1 || true
syncs=$(grep -c 'sync(' "$work/strace" || true)
synced=$({ grep -o 'sync([0-9]*<[^>]*>' "$work/strace" || true; } | sed 's/^.*<//; s/>$//; s/-[0-9a-z]*\.lock$/-*.lock/' | sort | uniq -c |
  awk '{ listed = listed (NR > 1 ? ", " : "") $1 " x " $2 } END { printf "%s", listed }')
echo "disk syncs while opening 2 x 200 systems (kavctl diff): ${syncs}${synced:+ ($synced)}  goal 0  $([ "$syncs" = 0 ] && echo ok || echo OVER)"

one=$files/system1.mem
cat_one=$(best_of_five "for i in \$(seq 200); do cat '$one'; done")
report "200 x kavctl info FILE / 200 x cat FILE" \
  "$(best_of_five "for i in \$(seq 200); do '$kavctl' --home '$home' info '$one'; done")" "$cat_one" 4
# What every command pays before its own work: a program that only loads Qt Core, and kavctl --version.
floor() {  # floor WHAT TIME
  python3 -c 'import sys; t, base = float(sys.argv[2]), float(sys.argv[3])
print(f"{sys.argv[1]:<58} {t * 1000:9.1f} ms / {base * 1000:8.1f} ms = {t / base:5.2f}x  (start-up only)")' "$1" "$2" "$cat_one"
}
floor "200 x a program linking Qt Core only / 200 x cat FILE" \
  "$(best_of_five "for i in \$(seq 200); do '$build/bench/qt_core_only'; done")"
floor "200 x kavctl --version / 200 x cat FILE" "$(best_of_five "for i in \$(seq 200); do '$kavctl' --version; done")"
report "kavctl info of 200 files / cat of them" \
  "$(best_of_five "'$kavctl' --home '$home' info '$files'/system*.mem")" \
  "$(best_of_five "cat '$files'/system*.mem")" 2
