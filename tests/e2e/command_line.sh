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
scratch=$(mktemp -d)
trap 'rm -rf "$out" "$err" "$scratch"' EXIT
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
# A snapshot's version holds "+": every character taken as itself.
expect "--version -> version, 0" 0 "^quizzolo $(sed 's/[].+*?^$()|[{}\\]/\\&/g' <<<"$version")\$" '' \
    --version
expect "--bogus -> error, 2" 2 '' 'opzione sconosciuta «bogus»' --bogus
expect "a stray argument -> error, 2" 2 '' 'argomento inatteso «partita»' partita
# A newcomer on a remote shell hears what is missing, never Qt's abort.
expect "no display -> one line saying a graphical session is needed, 1" 1 '' \
    '^quizzolo: serve una sessione grafica'
[ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: more than one line without a display"; failed=1; }
expect "--records-window, no display -> one line naming --records, 1" 1 '' \
    '^quizzolo: serve una sessione grafica .*«quizzolo --records»' --records-window 3A
[ "$(wc -l <"$err")" -eq 1 ] || { echo "FAIL: more than one line without a display"; failed=1; }
expect "--records-window with --records -> error, 2" 2 '' '--records-window va da solo' \
    --records-window --records

# What an administrator checks: the folder in effect, who chose it, whether
# this user can store there (the status says it too), and the setting's
# lines the game ignores, on stderr as at every start.
mkdir -p "$scratch/etc/Quizzolo" "$scratch/classe"
export HOME=$scratch/home XDG_CONFIG_DIRS=$scratch/etc
expect "--record-folder, no setting -> own folder, 0" 0 \
    "^Cartella del record: $scratch/home/\.local/share/Quizzolo/" '' --record-folder
printf 'RecordFolder=%s/classe\n' "$scratch" >"$scratch/etc/Quizzolo/Quizzolo.conf"
expect "--record-folder, a class folder -> it, 0" 0 \
    "^Scelta da: l'amministratore, con RecordFolder= in $scratch/etc/Quizzolo/Quizzolo.conf" '' \
    --record-folder
printf 'RecordFolder=classe\nRecordFoldr=/srv\n' >"$scratch/etc/Quizzolo/Quizzolo.conf"
expect "--record-folder, a relative path -> impossible, 1" 1 \
    "^Registrazione del record per l'utente [^:]+: impossibile: " '' --record-folder
# Named once, in the report: not on standard error besides.
expect "--record-folder, a misspelt key -> named in the report alone, 1" 1 \
    '^Impostazione ignorata: .*riga 2: chiave sconosciuta «RecordFoldr»' '' --record-folder

# Root's PATH may not hold the game (/usr/games): the advice names it whole.
if [ "$(id -u)" -eq 0 ]; then
    printf 'RecordFolder=%s/nuova\n' "$scratch" >"$scratch/etc/Quizzolo/Quizzolo.conf"
    expect "--record-folder as root, a folder not made yet -> prepare it, by the program's path" 0 \
        "^Attenzione: un gioco avviato da root la creerebbe di root, .*«$(readlink -f "$bin") --record-folder --prepare GRUPPO»" \
        '' --record-folder
    expect "--record-folder as root -> what root cannot know, and how to ask as a pupil" 0 \
        "^Da root non si sa .*«runuser -u ALUNNO -- $(readlink -f "$bin") --record-folder»" '' --record-folder
fi

# A folder per class, and the teacher's view of every class's record.
mkdir -p "$scratch/classi/3A" "$scratch/classi/4B"
printf '12\r\n' >"$scratch/classi/3A/a.txt"
printf 'Ada\r\n' >"$scratch/classi/3A/n.txt"
printf 'RecordFolder=%s/classi/%%g\n' "$scratch" >"$scratch/etc/Quizzolo/Quizzolo.conf"
expect "--record-folder, a folder per class -> the groups looked at" 1 \
    "^Gruppo $(id -gn): la cartella $scratch/classi/$(id -gn)/ non c'è" '' --record-folder
expect "--records -> a header and a line per class, 0" 0 \
    "^3A	12	Ada	[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}	registrato	" '' --records
expect "--records, a class not ready -> its line" 0 "^4B	-	-	-	non pronta	" '' --records
expect "--records, classes named -> their lines" 0 "^9Z	-	-	-	manca	" '' --records 3A 9Z
expect "--records with --record-folder -> error, 2" 2 '' 'va da solo' --records --record-folder
rm "$scratch/etc/Quizzolo/Quizzolo.conf"
expect "--records, nothing to read -> said, 1" 1 '^CLASSE	RECORD	CAMPIONE	DATA	STATO' '' --records
[ ! -e "$scratch/home" ] || { echo "FAIL: --record-folder made the player's folder"; failed=1; }
exit $failed
