#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (test tools included), builds and runs the whole
# suite; then builds it again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the unit, gui and end-to-end tests there; then runs each fuzz
# target (clang, libFuzzer) over a short, fixed number of inputs.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh test
jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build build --parallel "$jobs"
(cd build && ctest --output-on-failure --timeout 600 -LE e2e &&
    ctest --output-on-failure --timeout 600 -L e2e)

echo "== the suite again, under the sanitizers"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON \
    -DQUIZZOLO_SANITIZE=ON >/dev/null
cmake --build build-sanitize --parallel "$jobs"
# libfaketime is preloaded ahead of the sanitizer runtime in one test.
export ASAN_OPTIONS=detect_leaks=1:verify_asan_link_order=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
(cd build-sanitize && ctest --output-on-failure --timeout 600 -L 'unit|gui' &&
    ctest --output-on-failure --timeout 600 -L e2e)

echo "== the fuzz targets"
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIZZOLO_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build-fuzz --parallel "$jobs"
(cd build-fuzz && ctest --output-on-failure --timeout 600)
