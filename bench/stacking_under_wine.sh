#!/usr/bin/env bash
# What keeping the grid in sight costs, with the real tavrix.exe under Wine on a virtual display
# with openbox: the program's CPU time (utime + stime from /proc) over SECONDS while
#  - idle: the pointer rests and nothing covers the overlay;
#  - insisting: another program's topmost strip puts itself on top every 100 ms;
#  - monitor_removed: the overlay's monitor is removed (xrandr --delmonitor) and the window
#    manager keeps fitting the overlay onto the monitor that is left;
#  - flapping: over two monitors, three topmost strips of another program each drop out of the
#    topmost windows and come back on top of them every 50 ms; flapping_not_on_top: the same
#    with `always_on_top` false, where nothing keeps the grid in sight and no strip drops
#    below it.
#   bench/stacking_under_wine.sh DIST_FOLDER [SECONDS]
# Prints one line a case: "stacking CASE cpu_ms_per_10s=M cpu_percent=P xserver_percent=X", the
# last the X server's share of a core over the same time.
set -euo pipefail
source "$(dirname "$0")/../script/lib.sh"

dist=$1 seconds=${2:-10}
tools=$(cd "$dist/../test-tools" && pwd)
work=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$work"' EXIT

program_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# percent_of_core MS: that much CPU time over SECONDS as a share of one core.
percent_of_core() { awk -v ms="$1" -v s="$seconds" 'BEGIN { printf "%.1f", ms / s / 10 }'; }

# measure CASE: the CPU the running program and the X server spend over the next SECONDS.
measure() {
    local before after server_before server_after ms server_ms tick
    tick=$(getconf CLK_TCK)
    before=$(program_ticks "$program") server_before=$(program_ticks "$TAVRIX_XVFB_PID")
    sleep "$seconds"
    after=$(program_ticks "$program") server_after=$(program_ticks "$TAVRIX_XVFB_PID")
    ms=$(((after - before) * 1000 / tick)) server_ms=$(((server_after - server_before) * 1000 / tick))
    echo "stacking $1 cpu_ms_per_10s=$((ms * 10 / seconds)) cpu_percent=$(percent_of_core "$ms")" \
        "xserver_percent=$(percent_of_core "$server_ms")"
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
stop_program() {
    kill "$program" 2>/dev/null || true
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true  # the next start finds no copy still running
}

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

for flapping in 'flapping:{}' 'flapping_not_on_top:{"always_on_top": false}'; do
    stop_virtual_display
    start_virtual_display 3200x1080 1920x1080+0+0 1280x1024+1920+0
    use_wine_prefix
    wineserver -k 2>/dev/null || true
    start_program "${flapping#*:}"
    for colour in 303030 603030 306030; do
        wine "$tools/test_taskbar.exe" "$colour" 48 flaps 50 >/dev/null 2>&1 &
    done
    sleep 2
    measure "${flapping%%:*}"
    stop_program
done
