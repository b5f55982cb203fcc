#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives whole_game.py an accessibility bus; run under dbus-run-session and
# xvfb-run. $1 is the quizzolo executable.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
trap 'kill "${a11y_bus:-}" 2>/dev/null || true' EXIT
start_a11y_bus
/usr/bin/python3 "$(dirname "$0")/whole_game.py" "$1"
