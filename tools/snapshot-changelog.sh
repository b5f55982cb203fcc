#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts a snapshot entry on top of a copy's debian/changelog, with dch, so
# that every commit builds a package apt upgrades to:
#   <release>+git<N>.g<commit>-1, in UNRELEASED
# where N counts the commits since the release (as git describe does; since
# the first commit while the release has no tag v<release>): a later commit
# always has a higher N, however close their times. The entry is dated at
# the commit's time, which dpkg-buildpackage takes as SOURCE_DATE_EPOCH; it
# is signed by DEBFULLNAME and DEBEMAIL when set, else as the release.
# Usage: snapshot-changelog.sh CHANGELOG COMMIT-TIME COMMIT COUNT
# (COMMIT-TIME in seconds since the epoch; prints the version).
set -euo pipefail
changelog=$1
when=$2
commit=$3
count=$4
release=$(dpkg-parsechangelog -l "$changelog" -S Version 2>/dev/null)
release=${release%-*}
release=${release%%+git*}
maintainer=$(dpkg-parsechangelog -l "$changelog" -S Maintainer 2>/dev/null)
name=${DEBFULLNAME:-${maintainer% <*}}
mail=${DEBEMAIL:-$(sed 's/.*<\(.*\)>.*/\1/' <<<"$maintainer")}
version=$release+git$count.g$commit-1
said=$(mktemp)
trap 'rm -f "$said"' EXIT
DEBFULLNAME=$name DEBEMAIL=$mail dch --changelog "$changelog" --newversion "$version" \
    --distribution UNRELEASED --force-distribution --no-auto-nmu --force-bad-version \
    "Snapshot of commit $commit." >"$said" 2>&1 || { cat "$said" >&2; exit 1; }
# dch dates the entry now; a build of the commit is dated at the commit.
date=$(LC_ALL=C TZ=UTC date -R -d "@$when")
sed -i "0,/^ -- .*>  .*/s//\ -- $name <$mail>  $date/" "$changelog"
echo "$version"
