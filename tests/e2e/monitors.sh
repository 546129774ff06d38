#!/usr/bin/env bash
# Three monitors, one left of the primary: the overlay covers exactly the one monitor_index
# names (clamped into the list), the file keeps the value it had, and the highlight leaves
# with the pointer.
source "$(dirname "$0")/lib.sh" "$@"

# X root coordinates; Windows puts the primary's corner at 0,0, so LEFT lies at x = -1280.
PRIMARY=1920x1080+1280+0
LEFT=1280x1024+0+0
RIGHT=1280x1200+3200+0
e2e_display 4480x1200 "$PRIMARY" "$LEFT" "$RIGHT"
line=0,255,156
highlight=255,214,10
shot=$E2E_TMP/shot.png

# covers INDEX_SETTING X Y WIDTH HEIGHT
covers() {
    local setting=$1 x=$2 y=$3 w=$4 h=$5 app geometry
    app=$(new_app_folder)
    printf '{"monitor_index": %s}' "$setting" >"$app/config.json"
    start_tavrix "$app"
    geometry=$(xdotool getwindowgeometry --shell "$(overlay_window)" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' ')
    [ "$geometry" = "X=$x Y=$y WIDTH=$w HEIGHT=$h " ] ||
        fail "monitor_index $setting: the overlay is at $geometry, not $w x $h at $x,$y"
    wait_until 10 "screenshot $shot && [ \$(pixel $shot $x $((y + h / 2 + 20))) = $line ]" ||
        fail "monitor_index $setting: no grid on the monitor"
    [ "$(pixel "$shot" $((x + w - 1)) $((y + h / 2 + 20)))" = "$line" ] || fail "monitor_index $setting: no line at the right edge"
    [ "$(pixel "$shot" $((x + w / 2 + 20)) $((y + h - 1)))" = "$line" ] || fail "monitor_index $setting: no line at the bottom edge"
    # Nothing of the grid on the other monitors (the control window stays on the primary).
    local drawn_elsewhere=0 area
    for area in "0 0 1280 1200" "1280 200 1920 1000" "3200 0 1280 1200"; do
        set -- $area
        if [ "$1" -ne "$x" ]; then
            drawn_elsewhere=$((drawn_elsewhere + $(count_colour "$shot" $area $line)))
        fi
    done
    [ "$drawn_elsewhere" -eq 0 ] || fail "monitor_index $setting: $drawn_elsewhere grid pixels on other monitors"
    [ "$(cat "$app/config.json")" = "{\"monitor_index\": $setting}" ] || fail "monitor_index $setting: the file changed"
}

stop() {
    activate "$(control_window)"
    xdotool key Escape
    wait_for_exit >/dev/null
}

covers 0 1280 0 1920 1080 && stop
pass "monitor_index 0: the primary monitor"
covers 2 3200 0 1280 1200 && stop
pass "monitor_index 2: the monitor right of the primary"
covers 5 3200 0 1280 1200 && stop
pass "monitor_index 5 is clamped to the last monitor; the file still says 5"
covers -3 1280 0 1920 1080 && stop
pass "monitor_index -3 is clamped to the first monitor"

covers 1 0 0 1280 1024
pass "monitor_index 1: the monitor left of the primary, at negative x"

highlight_count() { screenshot "$shot" && count_colour "$shot" 0 0 1280 1024 $highlight; }
# moves_to X Y: the pointer to a point a few pixels right of X, Y, another one each time, so
# that however seldom the program samples it, two samples in a row find it moved.
moves_to() { xdotool mousemove $(($1 + RANDOM % 20)) "$2"; }
wait_until 5 "moves_to 100 100 && [ \$(highlight_count) -gt 0 ]" || fail "no highlight on the left monitor"
xdotool mousemove 2000 600   # onto the primary
# Within a sample (50 ms); the bound leaves room for taking the screenshots.
wait_until 2 "[ \$(highlight_count) -eq 0 ]" || fail "the highlight stayed when the pointer left"
pass "the highlight disappears when the pointer moves to another monitor"
# Back, then moving there: the highlight follows again. That a pointer back over the overlay
# must move once more before one shows, the Win32 test
# PointerTracking.BackOverTheOverlayThePointerMustMoveAgain checks by counting the samples.
xdotool mousemove 640 500
wait_until 5 "moves_to 645 500 && [ \$(highlight_count) -gt 0 ]" || fail "no highlight after moving again"
pass "coming back to the left monitor, the highlight follows the pointer again"
stop

finish
