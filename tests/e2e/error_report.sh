#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A record directory that cannot be made: after the name and the greeting the
# real program reports the failure in plain words and ends with status 1.
# Runs inside xvfb-run; $1 is the quizzolo executable.
set -euo pipefail
bin=$1
export QT_QPA_PLATFORM=xcb
export HOME=${TMPDIR:-/tmp}/quizzolo-e2e-error.$$
mkdir -p "$HOME/.local/share"
echo "not a folder" >"$HOME/.local/share/Quizzolo"
trap 'rm -rf "$HOME"; kill "$pid" 2>/dev/null || true' EXIT

"$bin" 2>"$HOME/stderr" &
pid=$!

answer_box() { # title-regex keys...
    local title=$1 wid=""
    shift
    for _ in $(seq 1 100); do
        wid=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | tail -n 1 || true)
        [ -n "$wid" ] && [ "$wid" != "${last:-}" ] && break
        wid=""
        sleep 0.1
    done
    [ -n "$wid" ] || { echo "no box titled $title"; exit 1; }
    last=$wid
    xdotool windowfocus --sync "$wid"
    sleep 0.3
    xdotool "$@"
}

answer_box '^Quizzolo$' type --delay 20 'Ugo'
xdotool key Return
answer_box '^Quizzolo$' key Return # the greeting
answer_box '^Quizzolo$' key Return # the error report

status=0
wait "$pid" || status=$?
cat "$HOME/stderr"
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; exit 1; }
grep -q "Quizzolo: Impossibile creare la cartella" "$HOME/stderr" \
    || { echo "the report does not say what failed"; exit 1; }
grep -q "$HOME/.local/share/Quizzolo" "$HOME/stderr" \
    || { echo "the report does not name the folder"; exit 1; }
echo "error reported, exit status 1"
