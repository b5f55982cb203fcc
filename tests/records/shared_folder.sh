#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# One record shared by a class on one computer: two real pupils in one
# group, a setgid folder, umask 022. They start and store in turn; a store
# killed halfway by one pupil whose umask is 077 is finished by the other's
# start. Needs root (to make the users, named for this run alone); skipped
# with a message otherwise.
# $1: store_child; $2: the kill shim.
set -euo pipefail
child=$1
shim=$2
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: needs root to make two pupils and their group"
    exit 0
fi
run=$$
group=qzg$run
anna=qza$run
bruno=qzb$run
pupils=("$anna" "$bruno")
base=$(mktemp -d)
cleanup() {
    for p in "${pupils[@]}"; do userdel "$p" >/dev/null 2>&1 || true; done
    groupdel "$group" >/dev/null 2>&1 || true
    rm -rf "$base"
}
trap cleanup EXIT
cleanup
base=$(mktemp -d)
groupadd "$group"
for p in "${pupils[@]}"; do useradd --no-create-home --groups "$group" "$p"; done
chmod 755 "$base"
folder=$base/classe/
install -d -g "$group" -m 2775 "$folder"
# The program may sit in root's build folder: let the pupils reach it.
runner=$base/bin
install -d -m 755 "$runner"
install -m 755 "$child" "$runner/store_child"
install -m 644 "$shim" "$runner/killshim.so"

as() { # pupil, command...
    local pupil=$1
    shift
    setpriv --reuid="$pupil" --regid="$pupil" --init-groups \
        sh -c 'umask "${UMASK:-022}"; exec "$@"' sh "$@"
}
expect_start() { # pupil, shown pair
    local shown
    # A closing mark keeps the last line end, which $(...) would drop.
    shown=$(as "$1" "$runner/store_child" --start "$folder" && echo .) ||
        { echo "$1's start failed: $shown"; exit 1; }
    [ "$shown" = "$2." ] || { echo "$1's start shows '$shown', not '$2.'"; exit 1; }
}
store() { # pupil, score
    as "$1" "$runner/store_child" "$folder" "$2" "$1" || { echo "$1's store of $2 failed"; exit 1; }
}
crlf=$'\r\n'

expect_start "$anna" "|"
store "$anna" 3
expect_start "$bruno" "3$crlf|$anna$crlf"
store "$bruno" 5
expect_start "$anna" "5$crlf|$bruno$crlf"

# Anna's store of 7 is killed once its journal is in place; Bruno's next
# start finishes it.
status=0
UMASK=077 as "$anna" env LD_PRELOAD="$runner/killshim.so" KILL_DIR="$folder" \
    KILL_AFTER_RENAME_TO=record.journal \
    "$runner/store_child" "$folder" 7 "$anna" 2>/dev/null || status=$?
[ "$status" -ne 0 ] || { echo "the store was not killed"; exit 1; }
[ -e "$folder/record.journal" ] || { echo "the killed store left no journal"; exit 1; }
expect_start "$bruno" "7$crlf|$anna$crlf"
[ ! -e "$folder/record.journal" ] || { echo "Bruno's start left the journal"; exit 1; }
store "$bruno" 9
expect_start "$anna" "9$crlf|$bruno$crlf"

for f in a.txt n.txt; do
    shown=$(stat -c '%a %G' "$folder/$f")
    [ "$shown" = "664 $group" ] || { echo "$f is '$shown', not '664 $group'"; exit 1; }
done
leftover=$(ls -A "$folder" | grep -vxE 'a.txt|n.txt' || true)
[ -z "$leftover" ] || { echo "left in the folder: $leftover"; exit 1; }
echo "two pupils shared one record: stores in turn, a killed store finished by the other"
