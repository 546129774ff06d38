#!/usr/bin/env bash
# Resident memory of the real tavrix.exe under Wine against a bare full-monitor window (the
# tests' backdrop: a borderless popup over the monitor, painted once) in the same run: the bare
# window first, then the program, after its start and ten highlight moves.
#   bench/memory_under_wine.sh DIST_FOLDER WIDTHxHEIGHT
# Prints one line:
#   "resident_memory SIZE tavrix_mb=T bare_window_mb=B over_bare_mb=D private_mb=P"
# where P is the program's own anonymous memory (RssAnon), which a monitor-sized buffer of its
# own would show in.
set -euo pipefail
source "$(dirname "$0")/../script/lib.sh"

dist=$(cd "$1" && pwd) size=$2
width=${size%x*} height=${size#*x}
work=$(mktemp -d)
trap 'stop_virtual_display; rm -rf "$work"' EXIT
start_virtual_display "$size"
use_wine_prefix
wineserver -k 2>/dev/null || true

rss_kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/status"; }
# Until the process's resident memory has stopped growing for a second.
settled_rss_kb() {
    local last=-1 now
    now=$(rss_kb "$1" VmRSS)
    while [ "$now" != "$last" ]; do
        last=$now
        sleep 1
        now=$(rss_kb "$1" VmRSS)
    done
    echo "$now"
}

(cd "$work" && exec wine "$dist/../test-tools/test_backdrop.exe" 204060 "$work/clicks.log" >/dev/null 2>&1) &
bare=$!
wait_until 20 "xdotool search --onlyvisible --name '^Backdrop$' >/dev/null 2>&1" || {
    echo "the bare window did not appear" >&2
    exit 1
}
bare_kb=$(settled_rss_kb "$bare")

copy_program "$dist" "$work"
edge=${EDGE:-on}
[ "$edge" = off ] && printf '{"contrast_edge": false}' >"$work/config.json"
(cd "$work" && exec wine tavrix.exe >/dev/null 2>&1) &
program=$!
wait_for_tavrix_windows 20 || {
    echo "tavrix.exe did not show its windows" >&2
    exit 1
}
cell_w=$((width / 7)) cell_h=$((height / 10))
xdotool mousemove $((cell_w / 2)) $((cell_h * 4 + cell_h / 2))
sleep 0.3
for move in $(seq 10); do
    xdotool mousemove $((cell_w * (move % 2 + 1) + cell_w / 2 + move)) $((cell_h * 4 + cell_h / 2))
    sleep 0.3
done
tavrix_kb=$(settled_rss_kb "$program")
private_kb=$(rss_kb "$program" RssAnon)
kill "$program" "$bare" 2>/dev/null || true

mb() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
echo "resident_memory ${size} edge=$edge tavrix_mb=$(mb "$tavrix_kb") bare_window_mb=$(mb "$bare_kb")" \
    "over_bare_mb=$(mb $((tavrix_kb - bare_kb))) private_mb=$(mb "$private_kb")"
