#!/usr/bin/env bash
# What keeping the grid in sight costs, with the real tavrix.exe under Wine on a virtual display
# with openbox: the program's CPU time (utime + stime from /proc) over SECONDS while
#  - idle: the pointer rests and nothing covers the overlay;
#  - insisting: another program's topmost strip puts itself on top every 100 ms;
#  - monitor_removed: the overlay's monitor is removed (xrandr --delmonitor) and the window
#    manager keeps fitting the overlay onto the monitor that is left.
#   bench/stacking_under_wine.sh DIST_FOLDER [SECONDS]
# Prints one line a case: "stacking CASE cpu_ms_per_10s=M cpu_percent=P".
set -euo pipefail
source "$(dirname "$0")/../script/lib.sh"

dist=$1 seconds=${2:-10}
tools=$(cd "$dist/../test-tools" && pwd)
work=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$work"' EXIT

program_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# measure CASE: the CPU the running program spends over the next SECONDS.
measure() {
    local before after ms
    before=$(program_ticks "$program")
    sleep "$seconds"
    after=$(program_ticks "$program")
    ms=$(((after - before) * 1000 / $(getconf CLK_TCK)))
    echo "stacking $1 cpu_ms_per_10s=$((ms * 10 / seconds)) cpu_percent=$(awk -v ms="$ms" -v s="$seconds" 'BEGIN { printf "%.1f", ms / s / 10 }')"
}

# start_program SETTINGS: tavrix.exe with that config.json; waits for its two windows.
start_program() {
    copy_program "$dist" "$work"
    printf '%s' "$1" >"$work/config.json"
    (cd "$work" && exec wine tavrix.exe >/dev/null 2>&1) &
    program=$!
    wait_for_tavrix_windows 20 || true
    sleep 2
}
stop_program() { kill "$program" 2>/dev/null || true; wineserver -k 2>/dev/null || true; }

start_virtual_display 1920x1080
use_wine_prefix
wineserver -k 2>/dev/null || true
xdotool mousemove 500 500
start_program '{}'
measure idle
wine "$tools/test_taskbar.exe" 303030 48 insists 100 >/dev/null 2>&1 &
sleep 2
measure insisting
stop_program
stop_virtual_display

start_virtual_display 3200x1080 1920x1080+0+0 1280x1024+1920+0
use_wine_prefix
wineserver -k 2>/dev/null || true
start_program '{"monitor_index": 1}'
xrandr --delmonitor TAVRIX1 >/dev/null
measure monitor_removed
stop_program
