#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of this commit as a snapshot (see
# snapshot-changelog.sh), from a copy of the tree in OUT (build-deb/ by
# default), with dpkg-buildpackage; further arguments go to it (-b for the
# binary package alone). The working tree is never touched. A release is
# built as any Debian source package: dpkg-buildpackage -us -uc in a clean
# checkout of its tag.
# With --tree-only first, it makes OUT/quizzolo and prints the version, and
# builds nothing (the package test builds it as another user).
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
tree_only=false
if [ "${1:-}" = --tree-only ]; then
    tree_only=true
    shift
fi
out=$(mkdir -p "${1:-$source_dir/build-deb}" && cd "${1:-$source_dir/build-deb}" && pwd)
shift || true
when=$(git -C "$source_dir" log -1 --format=%ct)
commit=$(git -C "$source_dir" rev-parse --short=7 HEAD)
tree=$out/quizzolo
rm -rf "$tree"
mkdir -p "$tree"
# What git knows of, uncommitted changes included; never a build folder.
(cd "$source_dir" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf -) | tar -C "$tree" -xf -
version=$("$source_dir/tools/snapshot-changelog.sh" "$tree/debian/changelog" "$when" "$commit")
if $tree_only; then
    echo "$version"
    exit 0
fi
echo "building quizzolo $version in $out"
cd "$tree"
dpkg-buildpackage -us -uc "$@"
