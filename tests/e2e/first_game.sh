#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A first game on the real program: name, greeting, one answer, Exit.
# Runs inside xvfb-run; $1 is the quizzolo executable.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
bin=$1
use_fresh_home

"$bin" &
pid=$!
answer_greeting Mario
game=$(wait_window 'tavola pitagorica')
# The window's class is the one the menu entry names for X11 desktops.
entry=$(dirname "$0")/../../assets/it.quizzolo.Quizzolo.desktop
wm_class=$(sed -n 's/^StartupWMClass=//p' "$entry")
properties=$(xprop -id "$game" WM_CLASS)
[ "$properties" = "WM_CLASS(STRING) = \"$wm_class\", \"Quizzolo\"" ] ||
    { echo "window class: $properties, menu entry: $wm_class"; exit 1; }
xdotool type --delay 30 '7'
xdotool key Return
sleep 0.3
xdotool key alt+x
wait_exit "$pid" 5
echo "exit status $status"
[ "$status" -eq 0 ]
