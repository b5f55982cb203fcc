#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Every Debian architecture builds the package: the product's code compiled
# for arm64 by Debian's cross compiler ($1), with the flags the upstream build
# gives it, then with those a distribution build adds (dpkg-buildflags for
# arm64). Each compiles, and no flag reaches a compile line twice.
set -euo pipefail
compiler=$1
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
# This machine's Qt headers: object files need no arm64 Qt.
qt=/usr/lib/$(gcc -print-multiarch)/cmake/Qt6

build() { # folder, build type, CXXFLAGS, LDFLAGS
    CXXFLAGS=$3 LDFLAGS=$4 cmake -S "$source_dir/tests/package/cross" -B "$1" \
        -DQUIZZOLO_SOURCE_DIR="$source_dir" -DCMAKE_CXX_COMPILER="$compiler" \
        -DCMAKE_SYSTEM_NAME=Linux -DCMAKE_SYSTEM_PROCESSOR=aarch64 -DQt6_DIR="$qt" \
        -DCMAKE_BUILD_TYPE="$2" >"$1.log" 2>&1 ||
        { cat "$1.log"; fail "cannot configure for arm64"; }
    cmake --build "$1" --parallel "$(nproc)" >>"$1.log" 2>&1 ||
        { tail -n 40 "$1.log"; fail "the product does not compile for arm64 with its flags"; }
    # A flag given twice on any compile line.
    python3 - "$1/compile_commands.json" <<'PY' || fail "a flag given twice"
import json, shlex, sys
for entry in json.load(open(sys.argv[1])):
    words = [w for w in shlex.split(entry["command"]) if w.startswith("-") and not w.startswith(("-I", "-isystem", "-o", "-c"))]
    # -fPIC: Qt's target asks for it too, as the position-independent build does.
    twice = sorted({w for w in words if words.count(w) > 1 and w != "-fPIC"})
    if twice:
        print(entry["file"], "gets twice:", " ".join(twice))
        sys.exit(1)
PY
    # What the compiler takes is hardened still.
    grep -q -- "-fstack-protector-strong" "$1/compile_commands.json" || fail "no stack protector"
}

build "$scratch/upstream" RelWithDebInfo "" ""
grep -q -- "-fcf-protection" "$scratch/upstream/compile_commands.json" &&
    fail "arm64's compiler was given -fcf-protection, which it refuses"
echo "upstream flags: the product compiles for arm64"

if command -v dpkg-buildflags >/dev/null; then
    export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_HOST_ARCH=arm64
    # As debhelper configures it: no build type of CMake's, CPPFLAGS in CXXFLAGS.
    build "$scratch/debian" None "$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
        "$(dpkg-buildflags --get LDFLAGS)"
    echo "with dpkg-buildflags for arm64: the product compiles, no flag twice"
fi
