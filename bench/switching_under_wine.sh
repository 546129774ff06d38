#!/usr/bin/env bash
# How much of the time the grid shows over the taskbar while the user switches programs through
# it, with the real tavrix.exe under Wine on a virtual display with openbox: a stand-in taskbar
# (test_taskbar.exe "clicked") is clicked every CLICK_MS (another window takes the foreground,
# then the taskbar comes to the top and takes it); the screen is sampled about every 0.25 s for
# SECONDS at a grid line over the taskbar.
#   bench/switching_under_wine.sh DIST_FOLDER [SECONDS] [CLICK_MS]
# Prints "switching every_ms=C samples=N grid_over_taskbar=M percent=P longest_hidden_s=H".
set -euo pipefail
source "$(dirname "$0")/../script/lib.sh"

dist=$1 seconds=${2:-30} click_ms=${3:-3000}
tools=$(cd "$dist/../test-tools" && pwd)
work=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$work"' EXIT
line=0,255,156

start_virtual_display 1920x1080
use_wine_prefix
wineserver -k 2>/dev/null || true
copy_program "$dist" "$work"
(cd "$work" && exec wine tavrix.exe >/dev/null 2>&1) &
wait_for_tavrix_windows 20
xdotool mousemove 500 500
sleep 1
wine "$tools/test_taskbar.exe" 303030 48 clicked "$click_ms" >/dev/null 2>&1 &
sleep 2

pixel_at() { import -window root -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 | awk '{ print $1 "," $2 "," $3 }'; }
samples=0 shown=0 longest=0 hidden_since=
started=$(now_ms)
while [ $(($(now_ms) - started)) -lt $((seconds * 1000)) ]; do
    next=$(($(now_ms) + 250))
    now=$(now_ms)
    samples=$((samples + 1))
    if [ "$(pixel_at 274 1060)" = "$line" ]; then
        shown=$((shown + 1))
        if [ -n "$hidden_since" ]; then
            [ $((now - hidden_since)) -gt "$longest" ] && longest=$((now - hidden_since))
            hidden_since=
        fi
    else
        [ -n "$hidden_since" ] || hidden_since=$now
    fi
    wait_ms=$((next - $(now_ms)))
    [ "$wait_ms" -gt 0 ] && sleep "$(awk -v ms="$wait_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
done
[ -n "$hidden_since" ] && [ $(($(now_ms) - hidden_since)) -gt "$longest" ] && longest=$(($(now_ms) - hidden_since))
echo "switching every_ms=$click_ms samples=$samples grid_over_taskbar=$shown" \
    "percent=$((shown * 100 / samples)) longest_hidden_s=$(awk -v ms="$longest" 'BEGIN { printf "%.2f", ms / 1000 }')"
