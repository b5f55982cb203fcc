#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The Quizzolo authors
# SPDX-License-Identifier: GPL-3.0-or-later
# Regenerates the GIF and ICO files, each at scale 1 and 2, from the SVG
# sources in svg/.
# Needs Debian's librsvg2-bin and imagemagick; building the game does not.
set -euo pipefail
cd "$(dirname "$0")"
convert=$(command -v convert-im6.q16 || command -v convert)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

png() { # svg-file size out.png
    rsvg-convert -w "$2" -h "$2" "$1" -o "$3"
}

# Background: 13 frames of twinkling stars, looping. Scale 1 and 2: Qt
# takes name@2x files on high-density screens.
background() { # zoom out.gif
    local frames=()
    for i in $(seq 0 12); do
        twinkle() { echo "0.$(( (($1 + i) % 13) * 7 % 9 + 1 ))"; }
        sed -e "s/STAR1/$(twinkle 0)/" -e "s/STAR2/$(twinkle 4)/" -e "s/STAR3/$(twinkle 9)/" \
            -e "s/SPIN/$((i * 6))/g" svg/background.svg >"$tmp/bg$i.svg"
        rsvg-convert -z "$1" "$tmp/bg$i.svg" -o "$tmp/bg$i.png"
        frames+=("$tmp/bg$i.png")
    done
    "$convert" -delay 40 -loop 0 "${frames[@]}" -background '#000000' -alpha remove \
        +dither -colors 256 -layers Optimize "$2"
}
background 1 background.gif
background 2 background@2x.gif

# Icon of 32, 48 and 16 pixels, 16 colours each.
ico() { # svg out.ico colours sizes...
    local svg=$1 out=$2 colours=$3
    shift 3
    local pngs=()
    for s in "$@"; do
        png "$svg" "$s" "$tmp/$s.png"
        pngs+=("$tmp/$s.png")
    done
    # A palette with a transparency mask, as classic icons are stored.
    "$convert" "${pngs[@]}" -channel A -threshold 50% +channel +dither -colors "$colours" \
        -type PaletteMatte "$out"
}

# Each at scale 1 and, as name@2x, at scale 2: the same images, twice as
# many pixels each way.
ico svg/window.svg window.ico 16 32 48 16
ico svg/window.svg window@2x.ico 16 64 96 32
ico svg/pointer.svg pointer.ico 256 48
ico svg/pointer.svg pointer@2x.ico 256 96
for name in exit clock; do
    ico "svg/$name.svg" "$name.ico" 16 32 16
    ico "svg/$name.svg" "$name@2x.ico" 16 64 32
done
for state in normal:#20a040:#0a5020 disabled:#a0a0a0:#606060 down:#f08020:#803000; do
    IFS=: read -r name fill ring <<<"$state"
    sed -e "s/FILL/$fill/" -e "s/RING/$ring/" svg/next.svg >"$tmp/next-$name.svg"
    ico "$tmp/next-$name.svg" "next-$name.ico" 16 32 16
    ico "$tmp/next-$name.svg" "next-$name@2x.ico" 16 64 32
done
# The desktop's icon theme, from the same source as the window's icon.
for s in 16 24 32 48 64 128 256; do
    mkdir -p "hicolor/${s}x${s}/apps"
    png svg/window.svg "$s" "hicolor/${s}x${s}/apps/it.quizzolo.Quizzolo.png"
done
mkdir -p hicolor/scalable/apps
cp svg/window.svg hicolor/scalable/apps/it.quizzolo.Quizzolo.svg

ls -l background.gif ./*.ico
