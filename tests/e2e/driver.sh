# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# What the end-to-end shell scripts do to the real program, sourced by them
# (and by bench/compare.sh): find a window, give it the keys, wait for the
# end; start the accessibility bus. Needs xdotool on an X display. Every wait
# polls for a condition, with a deadline; DRIVER_POLL sets the interval.

# The game on X11 with a HOME of its own, removed at the end, and the game
# ($pid, once started) stopped if the script fails first.
use_fresh_home() {
    export QT_QPA_PLATFORM=xcb
    HOME=$(mktemp -d "${TMPDIR:-/tmp}/quizzolo-e2e.XXXXXX")
    export HOME
    trap 'rm -rf "$HOME"; [ -z "${pid:-}" ] || kill "$pid" 2>/dev/null || true' EXIT
}

# Waits for a visible window whose title matches $1 and that is not one of
# the ids after it; focuses it and prints its id.
wait_window() {
    local title=$1 wid="" tries
    shift
    tries=$(awk "BEGIN {print int(10 / ${DRIVER_POLL:-0.1})}")
    for _ in $(seq 1 "$tries"); do
        wid=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | grep -vxF -e "${1:--}" -e "${2:--}" | tail -n 1 || true)
        [ -n "$wid" ] && break
        if [ -n "${pid:-}" ] && ! kill -0 "$pid" 2>/dev/null; then
            echo "program ended early" >&2
            return 1
        fi
        sleep "${DRIVER_POLL:-0.1}"
    done
    [ -n "$wid" ] || { echo "no window titled $title" >&2; return 1; }
    focus_window "$wid" || return 1
    echo "$wid"
}

# Gives window $1 the keyboard and waits until the display says it has it.
focus_window() {
    local tries
    tries=$(awk "BEGIN {print int(10 / ${DRIVER_POLL:-0.1})}")
    for _ in $(seq 1 "$tries"); do
        xdotool windowfocus --sync "$1" 2>/dev/null || true
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep "${DRIVER_POLL:-0.1}"
    done
    echo "window $1 did not get the keyboard" >&2
    return 1
}

# The address of this D-Bus session's accessibility bus.
a11y_address() {
    dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress 2>/dev/null | tr -d ' '
}

# Waits until a client of the accessibility bus listens to event $1, as a
# screen reader does once it is ready ("Object:StateChanged:Focused").
wait_a11y_listener() {
    local address events
    address=$(a11y_address)
    for _ in $(seq 1 1200); do
        events=$(dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry \
            /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null) || true
        grep -qF "\"$1\"" <<<"$events" && return 0
        sleep 0.05
    done
    echo "nobody listens to $1 on the accessibility bus" >&2
    return 1
}

# Starts the accessibility bus of this D-Bus session ($a11y_bus is its
# launcher) and waits until the bus and its registry answer.
start_a11y_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    a11y_bus=$!
    local address
    for _ in $(seq 1 200); do
        address=$(a11y_address) || true
        if [ -n "$address" ] && dbus-send --bus="$address" --print-reply \
            --dest=org.a11y.atspi.Registry /org/a11y/atspi/accessible/root \
            org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1; then
            return 0
        fi
        kill -0 "$a11y_bus" 2>/dev/null || { echo "the accessibility bus ended" >&2; return 1; }
        sleep 0.05
    done
    echo "the accessibility bus did not start" >&2
    return 1
}

# The name box and the greeting: types the name $1, closes the greeting.
# $2: the boxes' title, the game's by default.
answer_greeting() {
    local name_box title=${2:-^Quizzolo$}
    name_box=$(wait_window "$title") || return 1
    xdotool type --delay 30 "$1"
    xdotool key Return
    wait_window "$title" "$name_box" >/dev/null || return 1
    xdotool key Return
}

# Waits up to $2 seconds for process $1 to end; its exit status goes to
# $status. Fails if it is still running.
wait_exit() {
    local p=$1
    for _ in $(seq 1 $(( ${2:-5} * 10 ))); do
        kill -0 "$p" 2>/dev/null || break
        sleep 0.1
    done
    if kill -0 "$p" 2>/dev/null; then
        echo "program still running" >&2
        return 1
    fi
    status=0
    wait "$p" || status=$?
}
