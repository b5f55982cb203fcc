#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures the game against the floor program under Xvfb, interleaved
# A B B A per round: time from start to the name box on screen, resident
# memory at the name box, and CPU used over 30 seconds of a running game.
# Prints the medians and the ratios game/floor.
# Usage: bench/compare.sh [BUILD_DIR] [ROUNDS]   (needs xvfb-run, xdotool, python3)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rounds=${2:-3}
idle_seconds=${IDLE_SECONDS:-30}

if [ -z "${DISPLAY:-}" ] || [ -z "${QUIZZOLO_BENCH_INNER:-}" ]; then
    exec env QUIZZOLO_BENCH_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build" "$rounds"
fi

driver=$(cd "$(dirname "$0")/../tests/e2e" && pwd)/driver.py
export QT_QPA_PLATFORM=xcb
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home
results=$(mktemp)

cpu_ns() {
    cat /proc/"$1"/task/*/schedstat | awk '{sum += $1} END {print sum}'
}

measure() { # name binary box-title
    local name=$1 bin=$2 title=$3
    local t0 t1 pid rss cpu0 cpu1
    t0=$(date +%s%N)
    "$bin" >/dev/null 2>&1 &
    pid=$!
    until xdotool search --onlyvisible --name "$title" >/dev/null 2>&1; do sleep 0.005; done
    t1=$(date +%s%N)
    sleep 0.3
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    python3 "$driver" greet name "$title"
    sleep 1
    # Time on the CPU in ns, summed over threads: the scheduler's exact
    # account, where utime/stime only sample at the clock tick.
    cpu0=$(cpu_ns "$pid")
    sleep "$idle_seconds"
    cpu1=$(cpu_ns "$pid")
    kill "$pid"; wait "$pid" 2>/dev/null || true
    echo "$name $(( (t1 - t0) / 1000000 )) $rss $(( (cpu1 - cpu0) / 1000 ))" | tee -a "$results"
}

echo "run startup_ms rss_kb cpu_us_over_${idle_seconds}s"
for _ in $(seq 1 "$rounds"); do
    measure game "$build/quizzolo" '^Quizzolo$'
    measure floor "$build/bench/floor" '^Floor$'
    measure floor "$build/bench/floor" '^Floor$'
    measure game "$build/quizzolo" '^Quizzolo$'
done

python3 - "$results" <<'PY'
import statistics, sys
rows = [line.split() for line in open(sys.argv[1])]
med = {}
for who in ("game", "floor"):
    cols = list(zip(*[[float(v) for v in r[1:]] for r in rows if r[0] == who]))
    med[who] = [statistics.median(c) for c in cols]
names = ("startup ms", "RSS kB", "CPU us")
goals = (1.15, 1.15, 2.0)
print("\nmedian        game      floor   ratio  goal")
for i, n in enumerate(names):
    g, f = med["game"][i], med["floor"][i]
    ratio = g / f if f else float("inf") if g else 1.0
    print(f"{n:11} {g:8.0f} {f:10.0f} {ratio:7.2f}  <= {goals[i]}")
PY
