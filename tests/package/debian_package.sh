#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian source package, as a distribution builds it:
#  1. dpkg-buildpackage -us -uc as an ordinary user (nobody, when run as
#     root), umask 022, the build-time tests included; lintian on the
#     .changes, clean down to informational tags; what the package holds.
#  2. The binary package again under umask 0002, from another folder with
#     other file times: the same bytes. A plain cmake install under umask
#     0002 makes no group-writable folder either.
#  3. A later snapshot, built from there: apt upgrades the first to it
#     (root only; the package is removed again).
#  4. The autopkgtests against the first build, with the null runner (root
#     only: it installs the package and the tests' needs on this machine).
# Where the machine does not allow a step, the step says why it is skipped.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
scratch=$(mktemp -d /tmp/quizzolo-package.XXXXXX)
chmod 755 "$scratch"
cleanup() { rm -rf "$scratch"; }
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
jobs=$(nproc)

# The builder: never root, as a sponsor builds.
if [ "$(id -u)" -eq 0 ]; then
    as_builder() { setpriv --reuid=65534 --regid=65534 --clear-groups -- "$@"; }
else
    as_builder() { "$@"; }
fi
mkdir -p "$scratch/home"
builder_env=(env -i "PATH=$PATH" "HOME=$scratch/home" LC_ALL=C.UTF-8 TZ=UTC)

when=$(git -C "$source_dir" log -1 --format=%ct)

# A copy of the tree in FOLDER/quizzolo (what git knows of, uncommitted
# changes included) with a snapshot entry on top of its changelog; prints the
# version. (Folder names without spaces: dpkg-buildflags' path maps cannot
# hold one.)
copy_tree() { # folder
    "$source_dir/tools/build-package.sh" --tree-only "$1"
}
build() { # umask, tree, DEB_BUILD_OPTIONS, dpkg-buildpackage arguments...
    local mask=$1 tree=$2 options=$3
    shift 3
    as_builder "${builder_env[@]}" "DEB_BUILD_OPTIONS=$options" bash -c \
        'umask "$1"; cd "$2"; shift 2; dpkg-buildpackage -us -uc "$@"' \
        build "$mask" "$tree" "$@"
}

echo "== 1. the source package, built as an ordinary user, tests included"
copy_tree "$scratch/one" >"$scratch/version" || fail "cannot copy the tree"
version=$(cat "$scratch/version")
chown -R 65534:65534 "$scratch" 2>/dev/null || true
build 022 "$scratch/one/quizzolo" "parallel=$jobs" >"$scratch/one.log" 2>&1 ||
    { tail -n 80 "$scratch/one.log"; fail "dpkg-buildpackage failed"; }
grep -q "tests passed" "$scratch/one.log" || { tail -n 40 "$scratch/one.log"; fail "no build-time tests ran"; }
ran=$(sed -n 's/.*tests failed out of \([0-9]*\)$/\1/p' "$scratch/one.log")
[ "${ran:-0}" -ge 20 ] || fail "only ${ran:-no} build-time tests ran"
grep -E "Test +#[0-9]+: (tst_classfolder|clang_format|reuse_lint|tst_window_x11|command_line) " "$scratch/one.log" &&
    fail "a test that needs root, a display, the source tree's tools or the program installed ran at build time"
grep -E "tests passed|Total Test time" "$scratch/one.log"
changes=$scratch/one/quizzolo_${version}_amd64.changes
deb=$scratch/one/quizzolo_${version}_amd64.deb
[ -f "$changes" ] && [ -f "$deb" ] || fail "no $changes or $deb"
echo "built quizzolo $version"

# A snapshot is UNRELEASED by design, never an upload: those two tags alone
# are left out.
as_builder "${builder_env[@]}" lintian --pedantic --display-info \
    --fail-on error,warning,info,pedantic \
    --suppress-tags unreleased-changes,unreleased-changelog-distribution "$changes" ||
    fail "lintian rejects the upload"
grep -q "\.dsc$" <<<"$(dcmd "$changes")" || fail "the .changes holds no source package"
echo "lintian: clean down to pedantic tags, on the .changes, its .dsc and its .deb"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for f in usr/games/quizzolo usr/share/applications/it.quizzolo.Quizzolo.desktop \
         usr/share/applications/it.quizzolo.Quizzolo.Records.desktop \
         usr/share/metainfo/it.quizzolo.Quizzolo.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/it.quizzolo.Quizzolo.svg \
         usr/share/man/man6/quizzolo.6.gz usr/share/man/it/man6/quizzolo.6.gz \
         usr/share/doc/quizzolo/copyright usr/share/doc/quizzolo/changelog.Debian.gz \
         usr/share/doc/quizzolo/README.Debian \
         usr/share/doc/quizzolo/examples/Quizzolo.conf.example \
         usr/share/lintian/overrides/quizzolo; do
    # Documents over 4 kB are compressed (dh_compress).
    [ -e "$root/$f" ] || [ -e "$root/$f.gz" ] || fail "missing in the package: $f"
done
for s in 16 24 32 48 64 128 256; do
    [ -e "$root/usr/share/icons/hicolor/${s}x${s}/apps/it.quizzolo.Quizzolo.png" ] ||
        fail "no ${s}x${s} icon"
done
desktop-file-validate "$root/usr/share/applications/it.quizzolo.Quizzolo.desktop" \
    "$root/usr/share/applications/it.quizzolo.Quizzolo.Records.desktop"
# Policy 11.11: a game in /usr/games, which the menu names whole (not every
# session's PATH holds it).
[ ! -e "$root/usr/bin" ] || fail "the package has a /usr/bin: $(ls "$root/usr/bin")"
grep -qx 'Exec=/usr/games/quizzolo' "$root/usr/share/applications/it.quizzolo.Quizzolo.desktop" ||
    fail "the menu entry does not start /usr/games/quizzolo"
grep -qx 'Exec=/usr/games/quizzolo --records-window' \
    "$root/usr/share/applications/it.quizzolo.Quizzolo.Records.desktop" ||
    fail "the teacher's menu entry does not start /usr/games/quizzolo --records-window"
grep -qF '<launchable type="desktop-id">it.quizzolo.Quizzolo.Records.desktop</launchable>' \
    "$root/usr/share/metainfo/it.quizzolo.Quizzolo.metainfo.xml" ||
    fail "the metainfo does not list the teacher's menu entry"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/it.quizzolo.Quizzolo.metainfo.xml" >/dev/null
# Policy 12.1: the English page in man6, the Italian one under it/.
grep -q '^\.SH NAME' <<<"$(zcat "$root/usr/share/man/man6/quizzolo.6.gz")" || fail "man6 is not English"
grep -q '^\.SH NOME' <<<"$(zcat "$root/usr/share/man/it/man6/quizzolo.6.gz")" || fail "it/man6 is not Italian"
# One copyright, the distribution's, and the changelog is the package's own.
cmp -s "$root/usr/share/doc/quizzolo/copyright" "$source_dir/debian/copyright" ||
    fail "the copyright file is not debian/copyright"
head -n 1 <<<"$(zcat "$root/usr/share/doc/quizzolo/changelog.Debian.gz")" | grep -qF "quizzolo ($version)" ||
    fail "the changelog does not begin with this version"
# The pictures' licence, whole, as the licence file says it, without tabs.
grep -q $'\t' "$source_dir/debian/copyright" && fail "tabs in debian/copyright"
python3 - "$source_dir" <<'PY' || fail "debian/copyright's CC-BY-SA-4.0 text is not LICENSES/CC-BY-SA-4.0.txt"
import sys
root = sys.argv[1]
copyright = open(root + "/debian/copyright").read()
# The licence's own paragraph: the last that names it.
paragraph = copyright.rsplit("\n\nLicense: CC-BY-SA-4.0\n", 1)[1].split("\n\n", 1)[0]
ours = [("" if l == " ." else l[1:]) for l in paragraph.rstrip("\n").split("\n")]
theirs = [l.expandtabs(4).rstrip() for l in open(root + "/LICENSES/CC-BY-SA-4.0.txt").read().strip().split("\n")]
sys.exit(ours != theirs)
PY
[ "$(dpkg-deb -f "$deb" Package)" = quizzolo ] || fail "package name"
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
for lib in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins fonts-liberation; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -q qt6-translations-l10n <<<"$depends" && fail "qt6-translations-l10n is a Depends"
for p in qt6-translations-l10n qt6-wayland; do
    grep -q "$p" <<<"$recommends" || fail "Recommends lacks $p: $recommends"
done
# Folders 0755 and files 0644 or 0755, whoever built it.
odd=$(dpkg-deb -c "$deb" | awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x)$/')
[ -z "$odd" ] || { echo "$odd"; fail "package members with odd modes"; }

# Hardened as Debian builds: every line of hardening-check but control-flow
# protection, which the linker can only mark when every input carries it, and
# Debian 12's C start files do not. So that one is checked on our own objects.
report=$(hardening-check --nocfprotection "$root/usr/games/quizzolo") ||
    { echo "$report"; fail "the packaged binary is not hardened"; }
objects=$(find "$scratch/one/quizzolo/obj-"* -name '*.o' -path '*/quizzolo*')
[ -n "$objects" ] || fail "no object files in the build folder"
for o in $objects; do
    grep -q "x86 feature: IBT, SHSTK" <<<"$(readelf -n "$o")" ||
        fail "built without control-flow protection: $o"
done
# A system binary looks for its libraries where the system says, never first
# beside itself: no RUNPATH or RPATH. readelf must read it to say so.
dynamic=$(readelf -d "$root/usr/games/quizzolo") || fail "readelf cannot read the packaged binary"
grep -q NEEDED <<<"$dynamic" || fail "readelf shows no dynamic section"
if grep -E 'RUNPATH|RPATH' <<<"$dynamic"; then
    fail "the packaged binary carries a search path of its own"
fi
[ "$(env -u DISPLAY "$root/usr/games/quizzolo" --version)" = "quizzolo ${version%-*}" ] ||
    fail "the packaged binary does not say its version"
echo "package contents checked"

echo "== 2. again under umask 0002, elsewhere, other file times: the same bytes"
copy_tree "$scratch/second-place" >/dev/null || fail "cannot copy the tree"
find "$scratch/second-place/quizzolo" -exec touch -h -d "2001-09-09 01:46:40" {} +
chown -R 65534:65534 "$scratch" 2>/dev/null || true
build 0002 "$scratch/second-place/quizzolo" "nocheck parallel=$jobs" -b >"$scratch/two.log" 2>&1 ||
    { tail -n 80 "$scratch/two.log"; fail "the second build failed"; }
for name in quizzolo quizzolo-dbgsym; do
    first=$scratch/one/${name}_${version}_amd64.deb
    second=$scratch/second-place/${name}_${version}_amd64.deb
    if ! cmp "$first" "$second"; then
        diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") || true
        dpkg-deb -R "$first" "$scratch/x1"
        dpkg-deb -R "$second" "$scratch/x2"
        diff -r "$scratch/x1" "$scratch/x2" || true
        fail "two builds of one commit gave two $name packages"
    fi
done
echo "two builds, one package: $(sha256sum <"$deb" | cut -d' ' -f1)"
as_builder "${builder_env[@]}" bash -c 'umask 0002; DESTDIR="$1" cmake --install "$2" >/dev/null' \
    install "$scratch/plain" "$(echo "$scratch/second-place/quizzolo/obj-"*)"
loose=$(find "$scratch/plain" -perm /022)
[ -z "$loose" ] || { echo "$loose"; fail "a plain install under umask 0002 left these writable by others"; }
echo "a plain install under umask 0002: nothing writable by others"

echo "== 3. the next snapshot, which apt must take as an upgrade"
# Commits made in one second (a rebase makes several) sort as they follow
# each other: two commits of a clone, with one time.
git clone -q "$source_dir" "$scratch/clone"
for n in 1 2; do
    GIT_COMMITTER_DATE=@$when GIT_AUTHOR_DATE=@$when git -C "$scratch/clone" \
        -c user.name=Test -c user.email=test@example.invalid commit -q --allow-empty -m "same second $n"
    "$scratch/clone/tools/build-package.sh" --tree-only "$scratch/same$n" >"$scratch/same$n.version"
done
dpkg --compare-versions "$(cat "$scratch/same2.version")" gt "$(cat "$scratch/same1.version")" ||
    fail "$(cat "$scratch/same2.version") does not follow $(cat "$scratch/same1.version"), a commit of the same second"
head -n 1 "$scratch/same1/quizzolo/debian/changelog" | grep -q ') UNRELEASED; ' ||
    fail "a snapshot's entry is not UNRELEASED"
echo "snapshots of one second sort in commit order: $(cat "$scratch/same1.version") < $(cat "$scratch/same2.version")"
count=$(sed 's/.*+git\([0-9]*\)\..*/\1/' <<<"$version")
later=$("$source_dir/tools/snapshot-changelog.sh" "$scratch/second-place/quizzolo/debian/changelog" \
    "$when" 0000000 $((count + 1)))
chown -R 65534:65534 "$scratch" 2>/dev/null || true
dpkg --compare-versions "$version" gt "$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)" ||
    fail "the snapshot $version does not follow its release"
dpkg --compare-versions "$later" gt "$version" || fail "$later does not follow $version"
# Built on the second build's folder: only what the version changes is made again.
rm -rf "$scratch/second-place/quizzolo/debian/quizzolo" "$scratch/second-place/quizzolo/debian/.debhelper" \
    "$scratch/second-place/quizzolo/debian/debhelper-build-stamp" "$scratch/second-place/quizzolo/debian/"*.debhelper.log
build 022 "$scratch/second-place/quizzolo" "nocheck parallel=$jobs" -b -nc >"$scratch/three.log" 2>&1 ||
    { tail -n 80 "$scratch/three.log"; fail "the later build failed"; }
newer=$scratch/second-place/quizzolo_${later}_amd64.deb
[ -f "$newer" ] || fail "no $newer"

installed() { dpkg-query -W -f='${Status} ${Version}' quizzolo 2>/dev/null || true; }
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: apt's upgrade and the autopkgtests install the package, which needs root"
    exit 0
fi
if grep -q "install ok installed" <<<"$(installed)"; then
    echo "skipped: quizzolo is installed on this machine already; apt's upgrade and the autopkgtests would replace it"
    exit 0
fi
# A local repository holding, first, the older build alone; then both.
repo=$scratch/repo
mkdir -p "$repo"
cp "$deb" "$repo/"
publish() { (cd "$repo" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null); }
list=$scratch/quizzolo.list
echo "deb [trusted=yes] file:$repo ./" >"$list"
chmod -R a+rX "$repo"
# Lists and cache of its own: the machine's own lists stay as they are.
mkdir -p "$scratch/apt/lists/partial" "$scratch/apt/cache/archives/partial"
apt_local() {
    DEBIAN_FRONTEND=noninteractive apt-get -q -y -o Dir::Etc::SourceList="$list" \
        -o Dir::Etc::SourceParts=/dev/null -o Dir::State::Lists="$scratch/apt/lists" \
        -o Dir::Cache="$scratch/apt/cache" -o APT::Sandbox::User=root "$@"
}
removed=false
remove() {
    $removed && return
    removed=true
    DEBIAN_FRONTEND=noninteractive apt-get -q -y purge quizzolo >/dev/null 2>&1 || true
}
trap 'remove; cleanup' EXIT
publish
apt_local update >/dev/null
apt_local install --no-install-recommends quizzolo >/dev/null
[ "$(installed)" = "install ok installed $version" ] || fail "apt installed $(installed), not $version"
cp "$newer" "$repo/"
publish
apt_local update >/dev/null
apt_local upgrade --no-install-recommends >/dev/null
[ "$(installed)" = "install ok installed $later" ] || fail "apt upgrade left $(installed), not $later"
[ "$(/usr/games/quizzolo --version)" = "quizzolo ${later%-*}" ] || fail "the upgraded program says $(/usr/games/quizzolo --version)"
echo "apt upgraded $version to $later"
remove

echo "== 4. the autopkgtests, null runner"
removed=false
# The class-folders test makes users and groups: this machine is a
# throwaway one (CI), or root has chosen to run it here.
status=0
autopkgtest --ignore-restrictions=breaks-testbed "$changes" -- null >"$scratch/autopkgtest.log" 2>&1 ||
    status=$?
grep -E '^(command-line|whole-game|screen-reader|class-folders) ' "$scratch/autopkgtest.log" || true
if [ "$status" -ne 0 ]; then
    tail -n 100 "$scratch/autopkgtest.log"
    fail "autopkgtest exited with $status"
fi
for t in command-line whole-game screen-reader class-folders; do
    grep -qE "^$t +PASS" "$scratch/autopkgtest.log" || fail "autopkgtest $t did not pass"
done
echo "autopkgtests passed"
