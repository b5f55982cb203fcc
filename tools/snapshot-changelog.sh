#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Puts a snapshot entry on top of a copy's debian/changelog, so that every
# commit builds a package apt upgrades to:
#   <release>+git<YYYYMMDD>.<HHMMSS>.<commit>
# after the release it follows and before the next one. The entry is dated
# at the commit's time, which dpkg-buildpackage takes as SOURCE_DATE_EPOCH;
# it is signed by DEBFULLNAME and DEBEMAIL when set, else as the release.
# Usage: snapshot-changelog.sh CHANGELOG COMMIT-TIME COMMIT
# (COMMIT-TIME in seconds since the epoch; prints the version).
set -euo pipefail
changelog=$1
when=$2
commit=$3
release=$(sed -n '1s/^quizzolo (\([0-9]*\.[0-9]*\.[0-9]*\)[^)]*) \([^;]*\);.*/\1 \2/p' "$changelog")
[ -n "$release" ] || { echo "no release on top of $changelog" >&2; exit 1; }
read -r release distribution <<<"$release"
signer=$(sed -n 's/^ -- \(.*>\)  .*/\1/p' "$changelog" | head -n 1)
if [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
    signer="$DEBFULLNAME <$DEBEMAIL>"
fi
version=$release+git$(TZ=UTC date -d "@$when" +%Y%m%d.%H%M%S).$commit
entry=$(mktemp)
trap 'rm -f "$entry"' EXIT
cat >"$entry" <<ENTRY
quizzolo ($version) $distribution; urgency=medium

  * Snapshot of commit $commit.

 -- $signer  $(LC_ALL=C TZ=UTC date -R -d "@$when")

ENTRY
cat "$changelog" >>"$entry"
cat "$entry" >"$changelog"
echo "$version"
