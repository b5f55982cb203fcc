#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing (test tools included), builds and runs the whole suite.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh test
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null
cmake --build build --parallel "$(nproc)"
cd build
exec ctest --output-on-failure --timeout 600
