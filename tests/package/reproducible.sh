#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb twice from copies of this tree in two folders of different
# names, with the files' times apart, and one SOURCE_DATE_EPOCH for the
# package: the two packages must be identical byte for byte. The build itself
# runs without SOURCE_DATE_EPOCH, so nothing in the binary may depend on when
# or where the tree was checked out.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

epoch=${SOURCE_DATE_EPOCH:-1796904000}
unset SOURCE_DATE_EPOCH
export DEBFULLNAME="Pacchetto di Prova" DEBEMAIL="prova@example.org"
jobs=$(nproc)

build() { # source folder, build folder, time stamp for every source file
    local dir=$1 out=$2
    mkdir -p "$dir"
    tar -C "$source_dir" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$dir" -xf -
    find "$dir" -exec touch -h -d "$3" {} +
    cmake -S "$dir" -B "$out" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
    cmake --build "$out" --parallel "$jobs" >/dev/null
    (cd "$out" && SOURCE_DATE_EPOCH=$epoch cpack -G DEB >/dev/null)
}
build "$scratch/first" "$scratch/first/build" "2001-09-09 01:46:40"
build "$scratch/the-second-source" "$scratch/elsewhere/out" "now"

first=$(ls "$scratch"/first/build/quizzolo_*.deb)
second=$(ls "$scratch"/elsewhere/out/quizzolo_*.deb)
if ! cmp "$first" "$second"; then
    mkdir -p "$scratch/x1" "$scratch/x2"
    dpkg-deb -R "$first" "$scratch/x1"
    dpkg-deb -R "$second" "$scratch/x2"
    diff -r "$scratch/x1" "$scratch/x2" || true
    cmp -l "$scratch/x1/usr/bin/quizzolo" "$scratch/x2/usr/bin/quizzolo" | head -20 || true
    echo "two builds of one tree gave different packages"
    exit 1
fi
echo "two builds, one package: $(sha256sum <"$first" | cut -d' ' -f1)"
