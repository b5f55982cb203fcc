#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the source tree alone, each "{sources}" in it standing
# for the tree: the tree itself in a git checkout (reuse leaves out what git
# ignores), else a copy without the build folders, as in a release tarball
# built in place.
# $1: the source folder; the rest: the command.
set -euo pipefail
root=$1
shift
if top=$(git -C "$root" rev-parse --show-toplevel 2>/dev/null) \
    && [ "$top" = "$(cd "$root" && pwd -P)" ]; then
    sources=$root
else
    sources=$(mktemp -d)
    trap 'rm -rf "$sources"' EXIT
    tar -C "$root" --exclude='./build' --exclude='./build-*' -cf - . | tar -C "$sources" -xf -
fi
exec "${@//\{sources\}/$sources}"
