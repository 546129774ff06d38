#!/usr/bin/env bash
# The overlay's monitor is removed while the program runs, and the program is not told (under
# Wine no display-change message comes): the window manager fits the overlay onto the monitor
# that is left, and the program, after looking for the monitors again, stops putting it back
# onto the one that is gone, so the grid stays on a monitor that exists.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 3200x1080 1920x1080+0+0 1280x1024+1920+0
line=0,255,156
shot=$E2E_TMP/shot.png
app=$(new_app_folder)
printf '{"monitor_index": 1}' >"$app/config.json"
start_tavrix "$app"
overlay_box() { xdotool getwindowgeometry --shell "$(overlay_window)" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
[ "$(overlay_box)" = "X=1920 Y=0 WIDTH=1280 HEIGHT=1024 " ] || fail "the overlay is not on the second monitor: $(overlay_box)"

xrandr --delmonitor TAVRIX1 >/dev/null
on_primary() { [ "$(overlay_box)" = "X=0 Y=0 WIDTH=1920 HEIGHT=1080 " ]; }
wait_until 10 on_primary || fail "the overlay is not on the monitor that is left: $(overlay_box)"
# It stays there, while the program goes on looking for its monitor ever more seldom.
for _ in $(seq 40); do
    on_primary || fail "the overlay went back to where the removed monitor was: $(overlay_box)"
    sleep 0.1
done
wait_until 5 "screenshot $shot && [ \$(pixel $shot 274 500) = $line ]" || fail "no grid on the monitor that is left"
tavrix_running || fail "the program ended"
pass "a removed monitor leaves the grid on the monitor that exists"

finish
