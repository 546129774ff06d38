#!/usr/bin/env bash
# The Tavrix window opens where the user left it: dragged by its title bar (the window manager
# moves it, outside any move loop of Windows') onto the other monitor, it is kept in config.json
# once the drag has ended, and the next start opens it there, off cells A1 and B1. A kept place
# that leaves its title bar on no monitor opens it just inside the nearest one.
source "$(dirname "$0")/lib.sh" "$@"

# Two monitors side by side.
e2e_display 2560x1024 1280x1024+0+0 1280x1024+1280+0
panel=61,198,245  # the control window's background
shot=$E2E_TMP/shot.png

# "LEFT TOP" of the control window's outer corner, in Windows' coordinates.
control_corner() { window_line Tavrix TavrixControls | awk '{ print $7, $8 }'; }

# The kept place as "X Y", or nothing.
stored_place() {
    tr -d '\r\n ' <"$app/config.json" | sed -n 's/.*"control_window_position":\[\(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\)\].*/\1 \2/p'
}

# The panel's colour fills the middle of the control window's client area on the screen.
panel_shown_at() {  # LEFT TOP WIDTH HEIGHT of the client area, X root coordinates
    screenshot "$shot"
    [ "$(pixel "$shot" $(($1 + 2)) $(($2 + $4 - 3)))" = "$panel" ]
}

app=$(new_app_folder)
start_tavrix "$app"
wait_for_grid 10 0 0 || fail "no grid drawn"
[ "$(control_corner)" = "20 20" ] || fail "the first start opened the window at $(control_corner)"
cmp -s "$E2E_FIXTURES/default-config.json" "$app/config.json" ||
    fail "the first start wrote more than the twelve keys: $(cat "$app/config.json")"
pass "the first start opens the Tavrix window at (20, 20) and writes the twelve keys"

# Drag the title bar (the window manager's, above the client area) a long way, in steps.
read -r x y w h < <(client_box Tavrix TavrixControls)
xdotool mousemove $((x + w / 2)) $((y - 10)) mousedown 1 sleep 0.2
for step in 1 2 3 4 5 6; do xdotool mousemove $((x + w / 2 + 250 * step)) $((y - 10 + 50 * step)) sleep 0.1; done
xdotool mouseup 1
wait_until 5 '[ "$(control_corner)" != "20 20" ]' || fail "the drag did not move the window"
wait_until 5 '[ -n "$(stored_place)" ] && [ "$(stored_place)" = "$(control_corner)" ]' ||
    fail "config.json keeps '$(stored_place)', the window is at $(control_corner)"
left=$(control_corner)
read -r lx ly <<<"$left"
[ "$lx" -ge 1280 ] || fail "the window is at $left, not on the second monitor"
{ tr -d '\r' <"$E2E_FIXTURES/default-config.json" | sed '$d' | sed '$s/$/,/'
  printf '  "control_window_position": [\n    %s,\n    %s\n  ]\n}' "$lx" "$ly"; } | sed 's/$/\r/' |
    head -c -1 >"$E2E_TMP/expected.json"
cmp -s "$E2E_TMP/expected.json" "$app/config.json" ||
    fail "config.json after the move: $(cat "$app/config.json")"
pass "dragged to $left, config.json keeps that place after the twelve keys"

wmctrl -ic "$(control_window)"
wait_for_exit >/dev/null
start_tavrix "$app"
wait_until 10 '[ "$(control_corner)" = "$left" ]' || fail "the next start opened the window at $(control_corner), not $left"
read -r cx cy cw ch < <(client_box Tavrix TavrixControls)
wait_until 10 "panel_shown_at $cx $cy $cw $ch" || fail "the Tavrix window does not show at $cx,$cy"
cp "$shot" "$TAVRIX_BUILD/e2e-control-window-place.png"
[ "$(pixel "$shot" 40 40)" != "$panel" ] || fail "the corner of the first monitor still shows the Tavrix window"
pass "the next start opens the Tavrix window where it was left ($left), cells A1 and B1 free"

# A place right of the second monitor: just inside its right edge, and the setting stays until
# the next move.
width=$(window_line Tavrix TavrixControls | awk '{ print $9 }')
wmctrl -ic "$(control_window)"
wait_for_exit >/dev/null
sed -i "s/\"control_window_position\": \[\r\$/\"control_window_position\": [\r/; s/^    $lx,\r\$/    4000,\r/" "$app/config.json"
[ "$(stored_place)" = "4000 $ly" ] || fail "could not edit the setting: $(cat "$app/config.json")"
cp "$app/config.json" "$E2E_TMP/edited.json"
start_tavrix "$app"
inside="$((2560 - width)) $ly"
wait_until 10 '[ "$(control_corner)" = "$inside" ]' || fail "a place off every monitor opened the window at $(control_corner), not $inside"
wmctrl -ic "$(control_window)"
wait_for_exit >/dev/null
cmp -s "$E2E_TMP/edited.json" "$app/config.json" || fail "opening inside the monitor changed config.json"
pass "a kept place off every monitor opens the window just inside the nearest one ($inside), the file as it was"

finish
