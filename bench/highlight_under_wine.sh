#!/usr/bin/env bash
# What a highlight move costs the X server, and whether the program survives it, with the real
# tavrix.exe under Wine on a virtual display: the pointer moves between neighbouring cells
# MOVES times, pausing after each move until the drawing has reached the screen, and the X
# server's CPU time (utime + stime from /proc) is read before and after, and so is the number of
# times Wine flushed the window's surface to the X server (each flush of a colour-keyed window
# sends a new shape: a drawing copied in several pieces must still make one flush, not one a
# piece). With NINTHS=1 the keypad is on (`subcells`) and the pointer moves between two of its
# ninths in one cell instead. With EDGE=off the grid is drawn without its contrast
# edge (`contrast_edge` false).
#   bench/highlight_under_wine.sh DIST_FOLDER WIDTHxHEIGHT STIPPLE [MOVES]
# Prints one line:
#   "highlight_x_server SIZE stipple=S between=cells|ninths edge=on|off x_ms_per_move=M
#    flushes_per_move=F survived=yes|no".
set -euo pipefail
source "$(dirname "$0")/../script/lib.sh"

dist=$1 size=$2 stipple=$3 moves=${4:-20}
width=${size%x*} height=${size#*x}
work=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$work"' EXIT
# NO_WM=1: no window manager on the display.
TAVRIX_NO_WINDOW_MANAGER=${NO_WM:-}
start_virtual_display "$size"
use_wine_prefix
wineserver -k 2>/dev/null || true

copy_program "$dist" "$work"
between=cells first_column=0
[ -n "${NINTHS:-}" ] && between=ninths first_column=1
edge=${EDGE:-on}
printf '{"highlight_opacity_stipple": "%s", "subcells": %s, "contrast_edge": %s}' "$stipple" \
    "$([ $between = ninths ] && echo true || echo false)" \
    "$([ "$edge" = off ] && echo false || echo true)" >"$work/config.json"
# Wine's bitblt channel names every flush of a window surface.
(cd "$work" && WINEDEBUG=-all,trace+bitblt exec wine tavrix.exe >/dev/null 2>"$work/trace") &
program=$!
wait_for_tavrix_windows 20 || true
sleep 1

x_ticks() { awk '{ print $14 + $15 }' "/proc/$TAVRIX_XVFB_PID/stat"; }
flushes() { grep -c 'x11drv_surface_flush flushing' "$work/trace" || true; }
cell_w=$((width / 7)) cell_h=$((height / 10))
xdotool mousemove $((cell_w * first_column + cell_w / 2)) $((cell_h * 3 + cell_h / 2))
sleep 0.3
xdotool mousemove $((cell_w * first_column + cell_w / 2 + 5)) $((cell_h * 3 + cell_h / 2))
sleep 1
before=$(x_ticks) flushes_before=$(flushes)
for move in $(seq "$moves"); do
    column=$((move % 2 + 1)) offset=$((cell_w / 2 + move % 2 * 10))
    [ -n "${SAME_CELL:-}" ] && column=1
    # The middle row's left and middle ninths of the cell the pointer is in.
    [ $between = ninths ] && column=1 offset=$((cell_w / 6 + (1 - move % 2) * cell_w / 3))
    xdotool mousemove $((cell_w * column + offset)) $((cell_h * 3 + cell_h / 2))
    sleep "${PAUSE:-0.4}"
done
after=$(x_ticks) flushes_after=$(flushes)
survived=no
kill -0 "$program" 2>/dev/null && survived=yes
ticks_per_second=$(getconf CLK_TCK)
echo "highlight_x_server ${size} stipple=${stipple:-solid} between=$between edge=$edge" \
    "x_ms_per_move=$(( (after - before) * 1000 / ticks_per_second / moves ))" \
    "flushes_per_move=$(awk -v n=$((flushes_after - flushes_before)) -v m="$moves" 'BEGIN { printf "%.1f", n / m }') survived=$survived"
kill "$program" 2>/dev/null || true
