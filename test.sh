#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (test tools included), builds and runs the whole
# suite; then builds it again with AddressSanitizer and UndefinedBehaviorSanitizer
# and runs the unit, gui and end-to-end tests there; then runs each fuzz
# target (clang, libFuzzer) over a short, fixed number of inputs. Each of these
# is a preset of CMakePresets.json. Last, the Debian source package: built by
# an ordinary user, lintian, a second build under another umask, apt's
# upgrade and the autopkgtests (the "package" preset,
# tests/package/debian_package.sh).
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh test
jobs=$(nproc)

cmake --preset suite >/dev/null
cmake --build --preset suite --parallel "$jobs"
ctest --preset suite -j"$jobs"
ctest --preset display
ctest --preset root
ctest --preset e2e
ctest --preset bench

echo "== the suite again, under the sanitizers"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize --parallel "$jobs"
# libfaketime is preloaded ahead of the sanitizer runtime in one test.
ctest --preset sanitize

echo "== the fuzz targets"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "$jobs"
ctest --preset fuzz

echo "== the Debian package"
ctest --preset package
