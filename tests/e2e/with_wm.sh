#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on the current X display under a window manager that
# decorates and places windows, as on a desktop. Needs openbox and xprop.
set -euo pipefail
log=$(mktemp)
# The display first answers: under load a fresh Xvfb may not accept clients yet.
for _ in $(seq 1 400); do
    xprop -root >/dev/null 2>&1 && break
    sleep 0.05
done
xprop -root >/dev/null 2>&1 || { echo "the display $DISPLAY does not answer"; exit 1; }
openbox --sm-disable >"$log" 2>&1 &
wm=$!
trap 'kill "$wm" 2>/dev/null || true; rm -f "$log"' EXIT
# A window manager announces itself on the root window once it manages it.
managing() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
for _ in $(seq 1 400); do
    managing && break
    kill -0 "$wm" 2>/dev/null || { cat "$log"; echo "the window manager ended"; exit 1; }
    sleep 0.05
done
managing || { cat "$log"; echo "the window manager did not start within 20 s"; exit 1; }
"$@"
