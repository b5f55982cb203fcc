#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives spoken_game.py an accessibility bus and, with --orca, the real screen
# reader; run under dbus-run-session and xvfb-run.
# $1 is the quizzolo executable; --orca may follow.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
work=$(mktemp -d)
pids=()
trap 'kill "${a11y_bus:-}" "${pids[@]}" 2>/dev/null || true; rm -rf "$work"' EXIT
start_a11y_bus
if [ "${2:-}" = --orca ]; then
    # Speech off (no speech server here) and braille off: Orca still logs
    # every utterance as "SPEECH OUTPUT: '...'".
    HOME=$work orca -u "$work/prefs" -d braille -d braille-monitor -d speech \
        --debug-file "$work/orca.log" >/dev/null 2>&1 &
    pids+=($!)
    export ORCA_LOG=$work/orca.log
    # The game starts once Orca listens: a focus it missed is never spoken.
    wait_a11y_listener "Object:StateChanged:Focused"
fi
/usr/bin/python3 "$(dirname "$0")/spoken_game.py" "$1"
