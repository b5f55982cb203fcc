#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a virtual X display of its own: xvfb.sh WIDTHxHEIGHT cmd...
# Xvfb itself picks a display number that nothing holds (a server still
# shutting down from an earlier test keeps its number), and the display is
# gone when this script ends, so the next test never meets it. The server
# never resets: by default an X server resets whenever its last client leaves
# (a probe such as xprop), and drops whoever connects during the reset.
set -euo pipefail
size=$1
shift
numberfile=$(mktemp)
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$numberfile" 2>/dev/null &
server=$!
stop() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    rm -f "$numberfile"
}
trap stop EXIT
for _ in $(seq 1 400); do
    [ -s "$numberfile" ] && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start"; exit 1; }
    sleep 0.05
done
[ -s "$numberfile" ] || { echo "Xvfb gave no display within 20 s"; exit 1; }
export DISPLAY=":$(head -n 1 "$numberfile")"
status=0
"$@" || status=$?
exit "$status"
