#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A start of the real program as a Wayland client: Weston's X11 backend
# nested in Xvfb, the game with no X display at all. Keys go through Weston's
# window; wayland_start.py reads the game off the accessibility bus.
# Run under dbus-run-session and xvfb-run; $1 is the quizzolo executable.
set -euo pipefail
export XDG_RUNTIME_DIR
XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"
weston --backend=x11-backend.so --socket=wayland-quizzolo --width=1024 --height=768 \
    --idle-time=0 --log="$XDG_RUNTIME_DIR/weston.log" &
weston=$!
source "$(dirname "$0")/driver.sh"
trap 'kill $weston "${a11y_bus:-}" 2>/dev/null || true; rm -rf "$XDG_RUNTIME_DIR"' EXIT
start_a11y_bus
for _ in $(seq 1 100); do
    [ -S "$XDG_RUNTIME_DIR/wayland-quizzolo" ] && break
    kill -0 $weston 2>/dev/null || { cat "$XDG_RUNTIME_DIR/weston.log"; echo "weston did not start"; exit 1; }
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/wayland-quizzolo" ] || { echo "no Wayland socket"; exit 1; }
WAYLAND_DISPLAY=wayland-quizzolo /usr/bin/python3 "$(dirname "$0")/wayland_start.py" "$1"
