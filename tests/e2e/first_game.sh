#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A first game on the real program: name, greeting, one answer, Exit.
# Runs inside xvfb-run; $1 is the quizzolo executable.
set -euo pipefail
bin=$1
export QT_QPA_PLATFORM=xcb
export HOME=${TMPDIR:-/tmp}/quizzolo-e2e-home.$$
mkdir -p "$HOME"
trap 'rm -rf "$HOME"; kill "$pid" 2>/dev/null || true' EXIT

"$bin" &
pid=$!

# Waits for a visible window whose title matches $1 and gives it the focus.
focus_window() {
    local wid=""
    for _ in $(seq 1 100); do
        wid=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -n 1 || true)
        [ -n "$wid" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "program ended early"; exit 1; }
        sleep 0.1
    done
    [ -n "$wid" ] || { echo "no window titled $1"; exit 1; }
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    echo "$wid"
}

name_box=$(focus_window '^Quizzolo$')
xdotool type --delay 30 'Mario'
xdotool key Return

# The greeting: another box with the application title.
for _ in $(seq 1 50); do
    greeting=$(xdotool search --onlyvisible --name '^Quizzolo$' 2>/dev/null | grep -vx "$name_box" | tail -n 1 || true)
    [ -n "$greeting" ] && break
    sleep 0.1
done
[ -n "$greeting" ] || { echo "no greeting box"; exit 1; }
xdotool windowfocus --sync "$greeting"
sleep 0.3
xdotool key Return

focus_window 'tavola pitagorica' >/dev/null
xdotool type --delay 30 '7'
xdotool key Return
sleep 0.3
xdotool key alt+x

for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
    echo "program still running after Exit"
    exit 1
fi
status=0
wait "$pid" || status=$?
echo "exit status $status"
[ "$status" -eq 0 ]
