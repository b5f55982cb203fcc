#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every fuzz target for longer than the test suite does: a number of
# seconds each (default 300). Builds them first, with clang, in build-fuzz/.
# Usage: bench/fuzz.sh [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-300}
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZZOLO_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --parallel "$(nproc)" >/dev/null
for target in fuzz_textnumber fuzz_answer fuzz_records; do
    echo "== $target, ${seconds} s"
    tests/fuzz/run-fuzzer.sh "build-fuzz/tests/fuzz/$target" "tests/fuzz/corpus/$target" "${seconds}s" 2>&1 |
        grep -E '^(#[0-9]+[[:space:]]+DONE|Done|stat::)|ERROR|SUMMARY|crash-|runtime error' || true
done
