#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# The CSV speed and memory ratios against Python's csv module, from one run:
#   mapper load of 100 000 lines      / csv.reader over the same file       (goal <= 0.5)
#   kavctl csv import of 100 000 lines / csv_reference.py import, time       (goal <= 1)
#   the same, peak memory                                                    (goal <= 1)
# Usage: bench/csv_ratios.sh [BUILD_DIR]   (default build-release; configured
# as a Release build when it does not exist yet; only the targets needed are built)
set -eu

here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(dirname "$here")
build=${1:-$source_dir/build-release}
reference="$here/csv_reference.py"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKAV_BUILD_BENCH=ON >/dev/null
fi
ninja -C "$build" -j2 io_bench kavctl >/dev/null
kavctl=$(find "$build" -name kavctl -type f -perm -u+x | head -n 1)
io_bench=$(find "$build" -name io_bench -type f -perm -u+x | head -n 1)
[ -x /usr/bin/time ] || { echo "csv_ratios.sh: /usr/bin/time is missing (Debian package time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$reference" make "$work/big.csv"

# Milliseconds per load: the median of Python's reads, the mapper's from Google Benchmark.
python_read=$(python3 "$reference" read "$work/big.csv")
mapper_load=$("$io_bench" --benchmark_filter='^mapper_load$' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
  python3 -c 'import json, sys
runs = json.load(sys.stdin)["benchmarks"]
print(next(r["real_time"] for r in runs if r.get("aggregate_name") == "median"))')

# Seconds and peak kilobytes of one run of a command, from /usr/bin/time -v.
# Both imports exit 1 (rows past a group's 200 are left out), so the files they write are checked instead.
measure() {
  /usr/bin/time -v -o "$work/time.txt" "$@" 2>/dev/null >/dev/null || true
  python3 -c 'import sys
fields = dict(l.strip().rsplit(": ", 1) for l in open(sys.argv[1]) if ": " in l)
clock = [float(p) for p in fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"].split(":")]
print(sum(p * 60 ** i for i, p in enumerate(reversed(clock))), fields["Maximum resident set size (kbytes)"])' \
    "$work/time.txt"
}
set -- $(measure "$kavctl" csv import "$work/big.csv" -o "$work/kavctl.mem")
kavctl_s=$1 kavctl_kb=$2
set -- $(measure python3 "$reference" import "$work/big.csv" "$work/python.mem")
python_s=$1 python_kb=$2
for out in kavctl.mem python.mem; do
  [ -s "$work/$out" ] || { echo "csv_ratios.sh: $out was not written" >&2; exit 1; }
done

echo "machine load: $(uptime | sed 's/.*load average: //')"
python3 - "$mapper_load" "$python_read" "$kavctl_s" "$python_s" "$kavctl_kb" "$python_kb" <<'EOF'
import sys
mapper, read, kav_s, py_s, kav_kb, py_kb = map(float, sys.argv[1:])
rows = [
    ("CSV mapper load, 100 000 lines", mapper, read, "ms", 0.5),
    ("kavctl csv import, 100 000 lines, time", kav_s, py_s, "s", 1.0),
    ("kavctl csv import, 100 000 lines, peak memory", kav_kb / 1024, py_kb / 1024, "MB", 1.0),
]
for what, ours, python, unit, goal in rows:
    ratio = ours / python
    print("%-46s %8.2f %s / Python %8.2f %s = %.2f (goal <= %.1f)%s"
          % (what, ours, unit, python, unit, ratio, goal, "" if ratio <= goal else "  NOT MET"))
EOF
