#!/usr/bin/env bash
# The grid stays in sight: when a topmost strip along the bottom of the monitor (standing in
# for the taskbar) takes the foreground and covers row 10, the lines, the row-10 names and the
# highlight come back over it, the strip keeps the foreground, and the program's own windows
# (the control window, an open About window) stay above the grid.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080   # cells of 274 x 108 pixels; row 10 from y = 972
line=0,255,156
highlight=255,214,10
strip=48,48,48
shot=$E2E_TMP/shot.png

start_backdrop 204060
app=$(new_app_folder)
start_tavrix "$app"
# point_at_d10: the pointer moves into D10, which then shows the highlight.
point_at_d10() {
    wait_until 10 "xdotool mousemove \$((1000 + RANDOM % 20)) 1000 && screenshot $shot && [ \$(count_colour $shot 823 972 274 108 $highlight) -gt 0 ]" ||
        fail "no highlight in D10"
}
point_at_d10

# start_strip HEIGHT [MODE EVERY_MS [LOG]] (see test_taskbar.cpp): another program's topmost strip along the bottom, which takes
# the foreground; waits until it is shown.
start_strip() {
    wine "$E2E_DIST/../test-tools/test_taskbar.exe" 303030 "$@" >/dev/null 2>&1 &
    wait_until 20 "[ -n \"\$(window_line Taskbar TavrixTestTaskbar)\" ]" || fail "the strip did not start"
}
strip_has_foreground() { window_line Taskbar TavrixTestTaskbar | grep -q 'foreground=1'; }
# What of the grid shows over the strip (y 1032 to 1079): the line at x = 274, the name "D 10"
# at the bottom-right of D10 and the highlight's outline.
grid_over_strip() {
    screenshot "$shot"
    [ "$(pixel "$shot" 274 1060)" = "$line" ] &&
        [ "$(count_colour "$shot" 980 1040 115 35 $line)" -gt 20 ] &&
        [ "$(count_colour "$shot" 823 1032 274 48 $highlight)" -gt 0 ]
}
# no_grid_over TITLE CLASS: no pixel of a line inside that window (its client area, which the
# window manager's frame, drawn a little differently from Windows', does not change).
no_grid_over() {
    local box
    box=$(client_box "$1" "$2")
    [ -n "$box" ] || fail "no window \"$1\""
    [ "$(count_colour "$shot" $box $line)" -eq 0 ]
}

start_strip 48
strip_has_foreground || fail "the strip did not take the foreground"
wait_until 2 grid_over_strip || fail "the grid stays under the strip"
[ "$(pixel "$shot" 600 1045)" = "$strip" ] || fail "the strip is not shown where the grid paints nothing"
pass "the lines, the row-10 names and the highlight come back over a topmost strip within 2 s"
strip_has_foreground || fail "the overlay took the foreground from the strip"
pass "coming back on top takes neither the foreground nor the focus"
no_grid_over Tavrix TavrixControls || fail "grid lines cross the control window"
pass "the control window stays above the grid"

# The pointer rests on a button until its tooltip is up, and the grid is hidden and shown again with the
# shortcut: the control window is put back above the grid, not its tooltip after it.
rest_on_button "Hide Grid" "$shot" >/dev/null
xdotool key ctrl+alt+shift+g
wait_until 5 '[ "$(button_text Show)" = "Show Grid" ]' || fail "the shortcut did not hide the grid"
xdotool key ctrl+alt+shift+g
wait_until 5 '[ "$(button_text Hide)" = "Hide Grid" ]' || fail "the shortcut did not show the grid"
wait_for_grid 5 274 500 || fail "the grid did not come back"
sleep 0.5
screenshot "$shot"
no_grid_over Tavrix TavrixControls ||
    fail "grid lines cross the control window after the shortcut with a tooltip up: $(count_colour "$shot" $(client_box Tavrix TavrixControls) $line)"
pass "shown again with the shortcut while a tooltip is up, the grid stays under the control window"

click_button About
wait_until 10 "[ -n \"\$(window_line 'About Tavrix' TavrixAbout)\" ]" || fail "About did not open"
point_at_d10
start_strip 60   # another strip takes the foreground while About is open
strip_has_foreground || fail "the second strip did not take the foreground"
wait_until 2 grid_over_strip || fail "the grid stays under the second strip"
no_grid_over "About Tavrix" TavrixAbout || fail "grid lines cross the About window"
# The control window itself is not judged here: under Wine, of a window and the windows it
# owns only the one put on top last is raised on the screen (the program puts each on top in
# turn, which Windows honours), so the disabled control window stays under the grid.
pass "an open About window stays above the grid"

finish
