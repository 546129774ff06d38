#!/usr/bin/env bash
# Switching programs through the taskbar every few seconds: at every click another window takes
# the foreground, then the taskbar (a stand-in strip along the bottom) comes to the top and takes
# it. The grid is back over the strip after every click, however often the user clicks: a
# program the user brought forward is answered each time, not taken for one that insists.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080   # row 10 from y = 972
line=0,255,156
clicks=$E2E_TMP/clicks.log
: >"$clicks"

start_backdrop 204060
app=$(new_app_folder)
start_tavrix "$app"
wait_for_grid 10 274 500 || fail "no grid"

wine "$E2E_DIST/../test-tools/test_taskbar.exe" 303030 48 clicked 3000 "$(winepath -w "$clicks")" \
    >/dev/null 2>&1 &
grid_over_strip() { [ "$(screen_pixel 274 1060)" = "$line" ]; }
# After the first click the program has acted once; a back-off would then wait 2, 4, 8 s...
# and leave the grid under the strip for seconds from the fourth or fifth click on.
for click in 1 2 3 4 5 6; do
    wait_until 10 "[ \$(wc -l <$clicks) -ge $click ]" || fail "the strip was not clicked a ${click}th time"
    wait_until 2 grid_over_strip || fail "the grid stays under the strip after click $click"
done
pass "the grid is back over the taskbar within 2 s after each of 6 clicks, 3 s apart"
tavrix_running || fail "the program ended"

finish
