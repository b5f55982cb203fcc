#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A first game on the real program: name, greeting, one answer, Exit.
# Runs inside xvfb-run; $1 is the quizzolo executable.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
bin=$1
export QT_QPA_PLATFORM=xcb
export HOME=${TMPDIR:-/tmp}/quizzolo-e2e-home.$$
mkdir -p "$HOME"
trap 'rm -rf "$HOME"; kill "$pid" 2>/dev/null || true' EXIT

"$bin" &
pid=$!
answer_greeting Mario
wait_window 'tavola pitagorica' >/dev/null
xdotool type --delay 30 '7'
xdotool key Return
sleep 0.3
xdotool key alt+x
wait_exit "$pid" 5
echo "exit status $status"
[ "$status" -eq 0 ]
