#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one fuzz target over its seeds for a number of inputs (or seconds, as
# "60s"); new inputs go to a scratch folder, so the seeds stay as committed.
# $1 the target, $2 its seed folder, $3 runs or seconds.
set -euo pipefail
target=$1
seeds=$2
amount=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
if [[ $amount == *s ]]; then
    limit=(-max_total_time="${amount%s}")
else
    limit=(-runs="$amount")
fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
"$target" "${limit[@]}" -max_len=4096 -print_final_stats=1 "$scratch" "$seeds"
