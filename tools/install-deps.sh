#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building ("run") or testing ("test")
# needs, only when some are missing. Uses sudo when not root.
set -euo pipefail
run_pkgs=(cmake g++ make qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-l10n-tools qt6-qpa-plugins libgl-dev fonts-liberation qt6-translations-l10n)
test_pkgs=(fusefat dosfstools exfat-fuse exfatprogs debhelper autopkgtest xvfb xauth xdotool x11-utils openbox faketime dbus at-spi2-core python3-pyatspi desktop-file-utils appstream dpkg-dev devscripts reuse lintian man-db weston qt6-wayland orca clang clang-format libclang-rt-14-dev stress-ng g++-aarch64-linux-gnu)

pkgs=("${run_pkgs[@]}")
[ "${1:-run}" = test ] && pkgs+=("${test_pkgs[@]}")

missing=()
for p in "${pkgs[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
echo "Installing: ${missing[*]}"
$sudo apt-get update -q
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
