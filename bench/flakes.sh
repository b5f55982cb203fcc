#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the end-to-end tests N times (20 by default) while stress-ng keeps
# both cores busy, and prints how often each passed. A test that is not
# N/N is a fault to find. Usage: bench/flakes.sh [N] [build folder]
set -euo pipefail
runs=${1:-20}
build=$(cd "${2:-$(dirname "$0")/../build}" && pwd)
command -v stress-ng >/dev/null || { echo "needs stress-ng (apt-get install stress-ng)"; exit 2; }
log=$(mktemp)
# A bounded load: three quarters of each core, and never past two hours.
stress-ng --cpu 2 --cpu-load 75 --timeout 7200s --quiet &
load=$!
trap 'kill "$load" 2>/dev/null || true; rm -f "$log"' EXIT

for i in $(seq 1 "$runs"); do
    (cd "$build" && ctest -L e2e --timeout 600 2>&1 || true) |
        sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) \.*[* ]*\([A-Za-z]*\).*/\1 \2/p' >>"$log"
    echo "run $i of $runs done" >&2
done
echo "test                               passed"
awk -v n="$runs" '{ seen[$1] = 1; if ($2 == "Passed") ok[$1]++ }
    END { for (t in seen) printf "%-34s %d/%d\n", t, ok[t], n }' "$log" | sort
awk -v n="$runs" '{ if ($2 == "Passed") ok[$1]++; seen[$1] = 1 }
    END { for (t in seen) if (ok[t] != n) exit 1 }' "$log"
