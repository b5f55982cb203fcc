#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package of this commit as a snapshot (see
# snapshot-changelog.sh) in OUT (build-deb/ by default): the upstream
# tarball made from the tree with git archive (uncommitted changes to known
# files included), unpacked, the snapshot entry put on top of its changelog,
# then dpkg-buildpackage; further arguments go to it (-b for the binary
# package alone). The working tree is never touched. A release is built as
# any 3.0 (quilt) source package: its tarball made by git archive from the
# release's tag, then dpkg-buildpackage -us -uc in it.
# With --tree-only first, it makes OUT/quizzolo and the tarball beside it and
# prints the version, and builds nothing (the package test builds it as
# another user).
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
# Commits since the release's tag, as git describe counts them; since the
# first commit while the release has none.
release=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version 2>/dev/null)
release=${release%-*}
if git -C "$source_dir" rev-parse -q --verify "refs/tags/v$release" >/dev/null; then
    count=$(git -C "$source_dir" rev-list --count "v$release..HEAD")
else
    count=$(git -C "$source_dir" rev-list --count HEAD)
fi
upstream=$release+git$count.g$commit
tree=$out/quizzolo
rm -rf "$tree"
mkdir -p "$tree"
snapshot=$(git -C "$source_dir" stash create)
git -C "$source_dir" archive --format=tar --prefix=quizzolo/ "${snapshot:-HEAD}" |
    gzip -9n >"$out/quizzolo_$upstream.orig.tar.gz"
tar -C "$out" -xzf "$out/quizzolo_$upstream.orig.tar.gz"
version=$("$source_dir/tools/snapshot-changelog.sh" "$tree/debian/changelog" "$when" "$commit" "$count")
if $tree_only; then
    echo "$version"
    exit 0
fi
echo "building quizzolo $version in $out"
cd "$tree"
dpkg-buildpackage -us -uc "$@"
