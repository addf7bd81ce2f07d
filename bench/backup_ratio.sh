#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# bench/backup_ratio.sh [BUILD_DIR]: a backup of a 1000-channel scanner against
# the sum of the reads it is made of (systems, settings, lockouts), from one
# run of backup_bench (medians of 3 repetitions, interleaved at random),
# against the goal of 1.05. The figure that counts is backup_against_reads,
# which takes the reads and the backup by turns: on a shared machine the load
# changes from one second to the next, and the separate benchmarks, measured
# one after another, differ by tens of percent from run to run. Times are
# real (what a user waits, disk syncs included) unless marked cpu.
# BUILD_DIR (default build-release) holds a Release build with the benchmarks
# (-DKAV_BUILD_BENCH=ON); only backup_bench is built.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$(dirname "$here")/build-release}
ninja -C "$build" -j2 backup_bench >/dev/null
bench=$(find "$build" -name backup_bench -type f -perm -u+x | head -n 1)

echo "machine load before: $(uptime | sed 's/.*load average: //')"
"$bench" --benchmark_repetitions=3 --benchmark_enable_random_interleaving=true \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
  python3 -c 'import json, sys
runs = {}
for r in json.load(sys.stdin)["benchmarks"]:
    if r.get("aggregate_name") == "median":
        runs[r["run_name"].split("/")[0]] = r
parts = ["read_systems", "read_settings", "read_lockouts"]
print("%-14s %9s    %9s" % ("", "real", "cpu"))
for name in parts + ["backup"]:
    print("%-14s %9.2f ms %9.2f ms" % (name, runs[name]["real_time"], runs[name]["cpu_time"]))
reads = sum(runs[p]["real_time"] for p in parts)
print("separately: backup / sum of reads = %.2f ms / %.2f ms = %.3f" % (runs["backup"]["real_time"], reads,
                                                                        runs["backup"]["real_time"] / reads))
paired = runs["backup_against_reads"]
ratio = paired["backup_ratio"]
print("by turns:   backup / sum of reads = %.2f ms / %.2f ms = %.3f  goal <= 1.05  %s"
      % (paired["backup_ms"], paired["reads_ms"], ratio, "ok" if ratio <= 1.05 else "OVER"))'
echo "machine load after: $(uptime | sed 's/.*load average: //')"
