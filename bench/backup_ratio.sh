#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/backup_ratio.sh [BUILD_DIR]: a backup of a 1000-channel scanner against
# the sum of the reads it is made of (systems, settings, lockouts), from one
# run of backup_bench, against the goal of 1.05: the medians of 9 repetitions,
# interleaved at random so that a change of the machine's load falls on all
# of them alike. Real time (what a user waits: it includes the disk syncs of
# the files written and the time other programs take the processor) and
# processor time. BUILD_DIR (default build-release) holds a Release build
# with the benchmarks (-DKAV_BUILD_BENCH=ON); only backup_bench is built.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build-release}
ninja -C "$build" -j2 backup_bench >/dev/null
bench=$(find "$build" -name backup_bench -type f -perm -u+x | head -n 1)

echo "machine load before: $(uptime | sed 's/.*load average: //')"
"$bench" --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
  python3 -c 'import json, sys
runs = {}
for r in json.load(sys.stdin)["benchmarks"]:
    if r.get("aggregate_name") == "median":
        runs[r["run_name"].split("/")[0]] = (r["real_time"], r["cpu_time"])
parts = ["read_systems", "read_settings", "read_lockouts"]
print("%-14s %9s    %9s" % ("", "real", "cpu"))
for name in parts + ["backup"]:
    print(f"{name:<14} {runs[name][0]:9.2f} ms {runs[name][1]:9.2f} ms")
for i, kind in enumerate(["real", "cpu"]):
    reads = sum(runs[p][i] for p in parts)
    whole = runs["backup"][i]
    ratio = whole / reads
    print(f"backup / sum of reads ({kind}): {whole:.2f} ms / {reads:.2f} ms = {ratio:.3f}  goal <= 1.05  "
          + ("ok" if ratio <= 1.05 else "OVER"))'
echo "machine load after: $(uptime | sed 's/.*load average: //')"
