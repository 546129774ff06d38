#!/usr/bin/env bash
# Draws the program's two pictures with ImageMagick: a magnifying glass over a small grid.
# The results are committed; run this only to change them.
set -euo pipefail
cd "$(dirname "$0")"
draw() {  # size, output
    local s=$1
    /usr/bin/convert -size 400x400 xc:none \
        -stroke '#0F172A' -strokewidth 10 -fill none \
        -draw 'line 60,120 240,120' -draw 'line 60,180 240,180' \
        -draw 'line 120,60 120,240' -draw 'line 180,60 180,240' \
        -stroke '#0F172A' -strokewidth 44 -draw 'line 262,262 360,360' \
        -stroke '#FFFFFF' -strokewidth 30 -fill 'rgba(255,214,10,0.55)' -draw 'circle 160,160 160,40' \
        -stroke '#0F172A' -strokewidth 12 -fill none -draw 'circle 160,160 160,40' \
        -resize "${s}x${s}" -depth 8 "PNG32:$2"
}
draw 100 MagGlass100.png
for s in 16 24 32 48 64; do draw "$s" "/tmp/tavrix-icon-$s.png"; done
/usr/bin/convert /tmp/tavrix-icon-{16,24,32,48,64}.png favicon.ico
rm -f /tmp/tavrix-icon-*.png
