#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the source files alone, each "{sources}" in it standing
# for a copy of them: in a git checkout, the files of git's index (as they
# stand in the working tree), so that a stray file beside them (a note, an
# editor's backup) is no source; elsewhere (a release tarball unpacked, which
# carries no list of its own), the tree without the build folders and what
# a Debian build leaves in it.
# $1: the source folder; the rest: the command.
set -euo pipefail
root=$1
shift
sources=$(mktemp -d)
trap 'rm -rf "$sources"' EXIT
if top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null) \
    && [ "$top" = "$(cd "$root" && pwd -P)" ]; then
    # A file of the index deleted in the working tree is no longer a source.
    (cd "$root" && git ls-files -z --cached | while IFS= read -r -d '' f; do
        [ -e "$f" ] || [ -L "$f" ] && printf '%s\0' "$f"
    done) | tar -C "$root" --null --no-recursion -T - -cf - | tar -C "$sources" -xf -
else
    tar -C "$root" --exclude='./build' --exclude='./build-*' --exclude='./obj-*' \
        --exclude='./debian/.debhelper' --exclude='./debian/tmp' --exclude='./debian/quizzolo' \
        --exclude='./debian/files' --exclude='./debian/*.substvars' \
        --exclude='./debian/debhelper-build-stamp' -cf - . | tar -C "$sources" -xf -
fi
exec "${@//\{sources\}/$sources}"
