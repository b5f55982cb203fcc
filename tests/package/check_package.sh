#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the .deb, unpacks it into a scratch root and checks what it holds.
# With CI set (a fresh machine), also installs it for real with apt-get,
# starts the installed game under Xvfb to its name box, and removes it.
# $1: the build folder.
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

source_dir=$(cd "$(dirname "$0")/../.." && pwd)

# Who signs the package: DEBFULLNAME and DEBEMAIL, DEBEMAIL alone as
# "Name <address>", or a neutral value with a warning.
cat >"$scratch/packager.cmake" <<CMAKE
include("$source_dir/packaging/packager.cmake")
quizzolo_packager(p)
message(NOTICE "packager: \${p}")
CMAKE
packager() { env "$@" cmake -P "$scratch/packager.cmake" 2>&1; }
expect_packager() { # wanted, env assignments...
    local wanted=$1 got
    shift
    got=$(packager "$@")
    grep -qF "packager: $wanted" <<<"$got" || { echo "packager for $*: $got"; exit 1; }
}
expect_packager "Ada Rossi <ada@example.org>" DEBFULLNAME="Ada Rossi" DEBEMAIL=ada@example.org
expect_packager "Ada Rossi <ada@example.org>" -u DEBFULLNAME DEBEMAIL="Ada Rossi <ada@example.org>"
expect_packager "Unknown packager <unknown@packager.invalid>" -u DEBFULLNAME -u DEBEMAIL
# Captured first: grep -q would stop reading early, which pipefail counts.
unsigned=$(packager -u DEBFULLNAME -u DEBEMAIL)
grep -q "DEBFULLNAME and DEBEMAIL are not both set" <<<"$unsigned" ||
    { echo "no warning without a packager: $unsigned"; exit 1; }

cd "$build"
rm -f quizzolo_*.deb
DEBFULLNAME="Pacchetto di Prova" DEBEMAIL="prova@example.org" cpack -G DEB >/dev/null
deb=$(ls "$build"/quizzolo_*_*.deb)
echo "package: $deb"

dpkg-deb -x "$deb" "$scratch/root"
root=$scratch/root
check() { [ -e "$root/$1" ] || { echo "missing in package: $1"; exit 1; }; }
check usr/bin/quizzolo
[ -x "$root/usr/bin/quizzolo" ] || { echo "quizzolo is not executable"; exit 1; }
check usr/share/applications/it.quizzolo.Quizzolo.desktop
check usr/share/metainfo/it.quizzolo.Quizzolo.metainfo.xml
for s in 16 24 32 48 64 128 256; do
    check "usr/share/icons/hicolor/${s}x${s}/apps/it.quizzolo.Quizzolo.png"
done
check usr/share/icons/hicolor/scalable/apps/it.quizzolo.Quizzolo.svg
check usr/share/man/man6/quizzolo.6.gz
check usr/share/doc/quizzolo/copyright
check usr/share/doc/quizzolo/changelog.gz
desktop-file-validate "$root/usr/share/applications/it.quizzolo.Quizzolo.desktop"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/it.quizzolo.Quizzolo.metainfo.xml"
grep -q "^License: CC-BY-SA-4.0$" "$root/usr/share/doc/quizzolo/copyright"
grep -q -- "-- Pacchetto di Prova <prova@example.org>  " <<<"$(zcat "$root/usr/share/doc/quizzolo/changelog.gz")" ||
    { echo "the changelog is not signed by the packager"; exit 1; }
[ "$(dpkg-deb -f "$deb" Maintainer)" = "Pacchetto di Prova <prova@example.org>" ]
grep -qw qt6-wayland <<<"$(dpkg-deb -f "$deb" Recommends)" || { echo "does not recommend qt6-wayland"; exit 1; }

# Clean down to informational tags; the overrides say why each is false.
lintian --fail-on error,warning,info --display-info "$deb" 2>/dev/null ||
    { echo "lintian rejects the package"; exit 1; }
check usr/share/lintian/overrides/quizzolo

# Hardened as Debian builds: every line of hardening-check but control-flow
# protection, which the linker can only mark when every input carries it, and
# Debian 12's C start files do not. So that one is checked on our own objects.
report=$(hardening-check --nocfprotection "$root/usr/bin/quizzolo") ||
    { echo "$report"; echo "the packaged binary is not hardened"; exit 1; }
refused=$(grep -v '(ignored)' <<<"$report" | grep ': no' || true)
[ -z "$refused" ] || { echo "$report"; exit 1; }
objects=$(find "$build/CMakeFiles" -name '*.o' -path '*/quizzolo*')
[ -n "$objects" ] || { echo "no object files in $build"; exit 1; }
for o in $objects; do
    grep -q "x86 feature: IBT, SHSTK" <<<"$(readelf -n "$o")" ||
        { echo "built without control-flow protection: $o"; exit 1; }
done

# A system binary looks for its libraries where the system says, never first
# beside itself: no RUNPATH or RPATH. readelf must read it to say so.
dynamic=$(readelf -d "$root/usr/bin/quizzolo") ||
    { echo "readelf cannot read the packaged binary"; exit 1; }
grep -q NEEDED <<<"$dynamic" || { echo "readelf shows no dynamic section"; exit 1; }
if grep -E 'RUNPATH|RPATH' <<<"$dynamic"; then
    echo "the packaged binary carries a search path of its own"
    exit 1
fi

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    grep -q "$lib" <<<"$depends" || { echo "Depends lacks $lib: $depends"; exit 1; }
done
[ "$(dpkg-deb -f "$deb" Package)" = quizzolo ]

if [ "${CI:-}" != true ]; then
    echo "package contents checked (the real install runs in CI only)"
    exit 0
fi
if grep -q "install ok installed" <<<"$(dpkg-query -W -f='${Status}' quizzolo 2>/dev/null || true)"; then
    echo "quizzolo is already installed here: not touching it"
    exit 0
fi
[ "$(id -u)" -eq 0 ] || { echo "the real install needs root"; exit 1; }

DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$deb" >/dev/null
trap 'DEBIAN_FRONTEND=noninteractive apt-get remove -y -q quizzolo >/dev/null; rm -rf "$scratch"' EXIT
exec_line=$(grep '^Exec=' /usr/share/applications/it.quizzolo.Quizzolo.desktop | cut -d= -f2)
[ "$(command -v "$exec_line")" = /usr/bin/quizzolo ] || { echo "menu entry does not start /usr/bin/quizzolo"; exit 1; }
grep -q "^Uso: quizzolo" <<<"$(quizzolo --help)" || { echo "the installed quizzolo --help fails"; exit 1; }
if command -v man >/dev/null; then
    grep -q "tavola pitagorica" <<<"$(man 6 quizzolo 2>/dev/null)" || { echo "man 6 quizzolo fails"; exit 1; }
fi
export HOME=$scratch/home
mkdir -p "$HOME"
xvfb-run -a bash -c '
    "$0" &
    pid=$!
    for _ in $(seq 1 100); do
        if xdotool search --onlyvisible --name "^Quizzolo$" >/dev/null 2>&1; then
            kill "$pid"
            echo "installed game started to its name box"
            exit 0
        fi
        sleep 0.1
    done
    kill "$pid"
    echo "no name box from the installed game"
    exit 1
' "$exec_line"
