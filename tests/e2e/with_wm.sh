#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the current X display under a window manager that
# decorates and places windows, as on a desktop. Needs openbox and xdotool.
set -euo pipefail
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    xdotool search --class openbox >/dev/null 2>&1 && break
    kill -0 "$wm" 2>/dev/null || { echo "the window manager did not start"; exit 1; }
    sleep 0.1
done
xdotool search --class openbox >/dev/null 2>&1 || { echo "no window manager"; exit 1; }
"$@"
