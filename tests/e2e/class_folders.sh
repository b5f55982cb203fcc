#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# A school's record per class, through the program alone ($1), with real
# users: the administrator prepares two classes' folders, each pupil's
# check finds her class, a pupil in two classes is told so, and what a
# pupil plants in her class's folder (a FIFO, a name with terminal escapes)
# neither stops nor reaches a teacher's view. Needs root (to make the users
# and groups, named for this run alone); skipped with a message otherwise.
set -uo pipefail
bin=$1
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: needs root to make pupils and their classes"
    exit 0
fi
run=$$
first=qzc${run}a
second=qzc${run}b
anna=qza$run
bruno=qzb$run
carla=qzk$run
pupils=("$anna" "$bruno" "$carla")
base=$(mktemp -d)
cleanup() {
    for p in "${pupils[@]}"; do userdel "$p" >/dev/null 2>&1 || true; done
    groupdel "$first" >/dev/null 2>&1 || true
    groupdel "$second" >/dev/null 2>&1 || true
    rm -rf "$base"
}
trap cleanup EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }
groupadd "$first" && groupadd "$second" || { echo "FAIL: cannot make the classes"; exit 1; }
useradd --no-create-home --groups "$first" "$anna"
useradd --no-create-home --groups "$second" "$bruno"
useradd --no-create-home --groups "$first,$second" "$carla"
chmod 755 "$base"
# The program may sit in root's build folder: the pupils reach a copy.
case $bin in
/usr/*) ;;
*) install -d -m 755 "$base/bin" && install -m 755 "$bin" "$base/bin/quizzolo" && bin=$base/bin/quizzolo ;;
esac
install -d -m 755 "$base/etc/Quizzolo" "$base/classi"
printf 'RecordFolder=%s/classi/%%g\n' "$base" >"$base/etc/Quizzolo/Quizzolo.conf"
export XDG_CONFIG_DIRS=$base/etc
as() { # user, arguments...
    local user=$1
    shift
    # A sanitized build keeps its settings (the leak suppressions).
    timeout 20 runuser -u "$user" -- env -i PATH=/usr/bin:/bin HOME="$base/home-$user" \
        XDG_CONFIG_DIRS="$XDG_CONFIG_DIRS" ${ASAN_OPTIONS:+"ASAN_OPTIONS=$ASAN_OPTIONS"} \
        ${LSAN_OPTIONS:+"LSAN_OPTIONS=$LSAN_OPTIONS"} ${UBSAN_OPTIONS:+"UBSAN_OPTIONS=$UBSAN_OPTIONS"} \
        "$bin" "$@"
}

prepared=$("$bin" --record-folder --prepare "$first" "$second") || fail "prepare: $prepared"
for class in "$first" "$second"; do
    grep -qx "Creata la cartella $base/classi/$class/ (root:$class, 2775)" <<<"$prepared" ||
        fail "not made: $class: $prepared"
    [ "$(stat -c '%a %U %G' "$base/classi/$class")" = "2775 root $class" ] ||
        fail "$class's folder is $(stat -c '%a %U %G' "$base/classi/$class")"
    [ "$(stat -c '%a %U %G %s' "$base/classi/$class/a.txt")" = "664 root $class 0" ] ||
        fail "$class's a.txt is $(stat -c '%a %U %G %s' "$base/classi/$class/a.txt")"
done
echo "ok: two classes prepared"

out=$(as "$anna" --record-folder) || fail "anna cannot store: $out"
grep -qx "Cartella del record: $base/classi/$first/" <<<"$out" || fail "anna's folder: $out"
out=$(as "$bruno" --record-folder) || fail "bruno cannot store: $out"
grep -qx "Cartella del record: $base/classi/$second/" <<<"$out" || fail "bruno's folder: $out"
out=$(as "$carla" --record-folder) && fail "carla, in two classes, may store: $out"
grep -q "impossibile: Sei in più classi: i gruppi $first, $second hanno" <<<"$out" ||
    fail "carla is not told she is in two classes: $out"
echo "ok: each pupil's check finds her class; one in two classes is told so"

# Anna's pranks in her class's folder.
as "$anna" --version >/dev/null || fail "anna cannot run the game"
runuser -u "$anna" -- sh -c "rm '$base/classi/$first/n.txt' && mkfifo '$base/classi/$first/n.txt'" ||
    fail "anna cannot plant a FIFO"
runuser -u "$anna" -- sh -c "printf '99\r\n' > '$base/classi/$second/a.txt'" 2>/dev/null &&
    fail "anna wrote the other class's record"
view=$(as "$bruno" --records) || fail "the view read nothing: $view"
grep -q "^$first	-	-	-	non pronta	.*n.txt è una FIFO" <<<"$view" || fail "the FIFO: $view"
grep -q "^$second	-	-	-	vuoto	" <<<"$view" || fail "the other class: $view"
runuser -u "$anna" -- sh -c "rm '$base/classi/$first/n.txt' && printf 'A\033]0;x\007\033[2J\342\200\256B\r\n' > '$base/classi/$first/n.txt' && printf '12\r\n' > '$base/classi/$first/a.txt'" ||
    fail "anna cannot write her class's files"
view=$(as "$bruno" --records "$first")
grep -q "^$first	12	A�\]0;x��\[2J�B	" <<<"$view" || fail "the name as shown: $(od -c <<<"$view" | head)"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' <<<"$view" && fail "a control character reached the terminal"
echo "ok: a FIFO and a name with escapes in one class, the teacher's view whole and harmless"
exit $failed
