#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Every C++ file of the tree follows the committed .clang-format.
# $1: clang-format; $2: the source folder.
set -euo pipefail
cd "$2"
mapfile -d '' files < <(find . \( -path './build*' -o -path ./.git \) -prune -o \
    \( -name '*.cpp' -o -name '*.h' \) -type f -print0)
[ ${#files[@]} -gt 0 ] || { echo "no C++ files under $2"; exit 1; }
"$1" --dry-run -Werror "${files[@]}"
echo "${#files[@]} files formatted as .clang-format says"
