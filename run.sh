#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the game alone (the "run" preset, Release,
# in build-run/) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./tools/install-deps.sh run
cmake --preset run >/dev/null
cmake --build --preset run --parallel "$(nproc)"
exec ./build-run/quizzolo
