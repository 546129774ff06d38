#!/usr/bin/env bash
# What the real tavrix.exe costs at rest under Wine on a virtual display with openbox, measured
# side by side, over the same seconds and in the same Wine, with the bench's own bare window
# programs (test-tools/bare_window.exe): one that only waits for messages, and one that also
# reads the pointer every 50 ms.
#  - wake-ups: context switches a second (voluntary and involuntary, summed over every thread of
#    the process, from /proc/PID/task/*/status) over WAKE_SECONDS, the pointer resting over the
#    grid, first with the grid shown, then with it hidden (Hide Grid clicked);
#  - CPU: the time every thread of the process ran (/proc/PID/task/*/schedstat, in ns: a
#    finer count than utime and stime's clock ticks) over CPU_SECONDS with the grid shown and
#    the pointer resting, against the bare program that reads the pointer.
#   bench/at_rest_under_wine.sh DIST_FOLDER [WAKE_SECONDS] [CPU_SECONDS]
# Prints "wakeups CASE tavrix_per_s=T bare_per_s=B pointer_reader_per_s=P" for the cases shown
# and hidden, then "at_rest cpu_ms_per_10s tavrix=T pointer_reader=P ratio=R".
set -euo pipefail
source "$(dirname "$0")/../script/lib.sh"

dist=$1 wake_seconds=${2:-20} cpu_seconds=${3:-60}
tools=$(cd "$dist/../test-tools" && pwd)
work=$(mktemp -d)
programs=()  # known to the trap from the start: an unset array would stop it (set -u)
trap 'kill "${programs[@]}" 2>/dev/null || true; stop_virtual_display; rm -rf "$work"' EXIT

switches() {
    cat /proc/"$1"/task/*/status 2>/dev/null |
        awk '/^(non)?voluntary_ctxt_switches:/ { total += $2 } END { print total + 0 }'
}
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ total += $1 } END { print total + 0 }'; }

# click_button TEXT: clicks the middle of the control window's button reading TEXT.
click_button() {
    local box
    box=$(wine "$tools/window_info.exe" Tavrix 2>/dev/null | tr -d '\r' | awk -v text="$1" '
        $1 == "child" && $2 == "Button" {
            t = $0
            for (i = 0; i < 6; i++) sub(/^[^ ]+ /, "", t)
            if (t == text) { print $3 + $5 / 2, $4 + $6 / 2; exit }
        }')
    [ -n "$box" ] || { echo "no button \"$1\"" >&2; return 1; }
    xdotool mousemove $box click 1
}
showing_button() { wine "$tools/window_info.exe" Tavrix 2>/dev/null | tr -d '\r' | grep -q " $1\$"; }

# wakeups CASE: the three programs' context switches a second over the next WAKE_SECONDS.
wakeups() {
    local before=() after=() pid
    for pid in "$tavrix" "$bare" "$reader"; do before+=("$(switches "$pid")"); done
    sleep "$wake_seconds"
    for pid in "$tavrix" "$bare" "$reader"; do after+=("$(switches "$pid")"); done
    awk -v c="$1" -v s="$wake_seconds" -v t=$((after[0] - before[0])) -v b=$((after[1] - before[1])) \
        -v p=$((after[2] - before[2])) \
        'BEGIN { printf "wakeups %s tavrix_per_s=%.1f bare_per_s=%.1f pointer_reader_per_s=%.1f\n", c, t / s, b / s, p / s }'
}

start_virtual_display 1920x1080
use_wine_prefix
wineserver -k 2>/dev/null || true
xdotool mousemove 500 500
copy_program "$dist" "$work"
(cd "$work" && exec wine tavrix.exe >/dev/null 2>&1) &
tavrix=$!
wait_for_tavrix_windows 30
(exec wine "$tools/bare_window.exe" >/dev/null 2>&1) &
bare=$!
(exec wine "$tools/bare_window.exe" reads-pointer >/dev/null 2>&1) &
reader=$!
programs=("$tavrix" "$bare" "$reader")
wait_until 30 "xdotool search --name '^Bare window\$' | wc -l | grep -qx 2"
xdotool mousemove 500 500
sleep 2  # the start's own work done
wakeups shown

click_button "Hide Grid"
wait_until 10 "showing_button 'Show Grid'"
xdotool mousemove 500 500
sleep 1
wakeups hidden

click_button "Show Grid"
wait_until 10 "showing_button 'Hide Grid'"
xdotool mousemove 500 500
sleep 2
tavrix_before=$(cpu_ns "$tavrix") reader_before=$(cpu_ns "$reader")
sleep "$cpu_seconds"
tavrix_after=$(cpu_ns "$tavrix") reader_after=$(cpu_ns "$reader")
awk -v t=$((tavrix_after - tavrix_before)) -v p=$((reader_after - reader_before)) -v s="$cpu_seconds" 'BEGIN {
    printf "at_rest cpu_ms_per_10s tavrix=%.1f pointer_reader=%.1f ratio=%.2f\n", t / 1e5 / s, p / 1e5 / s, (p > 0 ? t / p : 0) }'
