#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A record directory that cannot be made: after the name and the greeting the
# real program reports the failure in plain words and ends with status 1.
# Runs inside xvfb-run; $1 is the quizzolo executable.
set -euo pipefail
source "$(dirname "$0")/driver.sh"
bin=$1
use_fresh_home
mkdir -p "$HOME/.local/share"
echo "not a folder" >"$HOME/.local/share/Quizzolo"

"$bin" 2>"$HOME/stderr" &
pid=$!
name_box=$(wait_window '^Quizzolo$')
xdotool type --delay 20 'Ugo'
xdotool key Return
greeting=$(wait_window '^Quizzolo$' "$name_box")
xdotool key Return
wait_window '^Quizzolo$' "$name_box" "$greeting" >/dev/null # the error report
xdotool key Return

wait_exit "$pid" 10
cat "$HOME/stderr"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
grep -q "Quizzolo: Impossibile creare la cartella" "$HOME/stderr" \
    || { echo "the report does not say what failed"; exit 1; }
grep -q "$HOME/.local/share/Quizzolo" "$HOME/stderr" \
    || { echo "the report does not name the folder"; exit 1; }
echo "error reported, exit status 1"
