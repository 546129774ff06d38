#!/usr/bin/env bash
# Draws the program's pictures with ImageMagick: a magnifying glass over a small grid, drawn at
# 400 x 400 pixels. MagGlass400.png is that drawing itself, the logo the program scales down to
# the control window's size at any DPI; MagGlass100.png (the logo at its size at 96 DPI, read
# where the large one is missing) and the icon's sizes in favicon.ico are scaled down from it.
# The files carry no time stamp, so the same ImageMagick draws the same bytes. The results are
# committed; run this only to change them.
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
        $([ "$s" -eq 400 ] || echo -resize "${s}x${s}") \
        -depth 8 -define png:exclude-chunks=date,time "PNG32:$2"
}
draw 400 MagGlass400.png
draw 100 MagGlass100.png
for s in 16 24 32 48 64; do draw "$s" "/tmp/tavrix-icon-$s.png"; done
/usr/bin/convert /tmp/tavrix-icon-{16,24,32,48,64}.png favicon.ico
rm -f /tmp/tavrix-icon-*.png
