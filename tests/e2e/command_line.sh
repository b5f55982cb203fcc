#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# --help and --version answer without a display or a window; anything else on
# the command line is an error on stderr with a non-zero status.
# $1 is the quizzolo executable, $2 the version it must report.
set -uo pipefail
bin=$1
version=$2
out=$(mktemp)
err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failed=0

# No display at all: opening a window would fail.
run() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$bin" "$@" >"$out" 2>"$err"; }
# A pattern the file must match; "" for an empty file.
matches() { if [ -z "$2" ]; then [ ! -s "$1" ]; else grep -qE -- "$2" "$1"; fi; }
expect() { # description, wanted status, stdout pattern, stderr pattern, args...
    local what=$1 status=$2 stdout=$3 stderr=$4
    shift 4
    run "$@"
    local got=$?
    if [ "$got" -ne "$status" ] || ! matches "$out" "$stdout" || ! matches "$err" "$stderr"; then
        echo "FAIL: $what: status $got"
        sed 's/^/  stdout: /' "$out"
        sed 's/^/  stderr: /' "$err"
        failed=1
    else
        echo "ok: $what"
    fi
}

expect "--help -> usage on stdout, 0" 0 '^Uso: quizzolo \[opzioni\]' '' --help
expect "-h -> usage on stdout, 0" 0 '^Uso: quizzolo' '' -h
expect "--version -> version, 0" 0 "^quizzolo ${version//./\\.}\$" '' --version
expect "--bogus -> error, 2" 2 '' 'opzione sconosciuta «bogus»' --bogus
expect "a stray argument -> error, 2" 2 '' 'argomento inatteso «partita»' partita
exit $failed
