#!/usr/bin/env bash
# The notification icon of the real program: there from start to exit (Wine shows it in a
# window of its own, "Wine System Tray", there being no tray on the display), its menu with
# every command, each doing what its button does, a left click hiding the Tavrix window and
# bringing it back, a second start showing it again. The icon's events come as the notification
# area posts them (test-tools/test_notify_area.exe), and from real clicks in Wine's tray window;
# the menu is the system's, clicked as a person would.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 3200x1080 1920x1080+0+0 1280x1024+1920+0
app=$(new_app_folder)
start_tavrix "$app"
shot=$E2E_TMP/shot.png

notify() {
    wine "$E2E_DIST/../test-tools/test_notify_area.exe" "$@" >/dev/null 2>&1 ||
        fail "test_notify_area.exe $* found no control window"
}
tray_window() { first_of xdotool search --onlyvisible --name '^Wine System Tray$'; }
# The open menu: a window of the program's without a title, taller than a tooltip.
menu_window() {
    local id
    for id in $(xdotool search --onlyvisible --class '^tavrix\.exe$' 2>/dev/null); do
        [ -z "$(xdotool getwindowname "$id")" ] || continue
        eval "$(xdotool getwindowgeometry --shell "$id")"
        [ "$HEIGHT" -gt 100 ] && echo "$id" && return 0
    done
    return 1
}
# The value of KEY in config.json as written there.
setting() { tr -d '\r' <"$app/config.json" | sed -n "s/^  \"$1\": \([^,]*\),\{0,1\}$/\1/p"; }
control_window_shown() { [ -n "$(window_line Tavrix TavrixControls)" ]; }

# click_menu_item INDEX: clicks the item at INDEX (0 for the first) of the open menu, whose
# nine items are of one height, and waits for the menu to close.
click_menu_item() {
    local menu
    wait_until 10 "menu=\$(menu_window)" || fail "the icon's menu did not open"
    eval "$(xdotool getwindowgeometry --shell "$menu")"
    xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * (2 * $1 + 1) / 18)) click 1
    wait_until 5 "! menu_window >/dev/null" || fail "the menu did not close"
}
# choose INDEX: a right click on the icon, as the notification area tells it, and a click on
# the item.
choose() {
    notify menu 900 500
    click_menu_item "$1"
}

wait_until 20 "tray_window >/dev/null" || fail "no notification icon after the start"
pass "the icon is added at start"

notify menu 900 500
wait_until 10 "menu=\$(menu_window)" || fail "the icon's menu did not open"
eval "$(xdotool getwindowgeometry --shell "$menu")"
[ "$X $Y" = "900 500" ] || fail "the menu opened at $X,$Y, not at the icon's anchor 900,500"
wait_until 5 "screenshot $shot && [ \$(count_dark $shot $X $Y $WIDTH $HEIGHT) -gt 300 ]" ||
    fail "the menu shows no texts"
/usr/bin/convert "$shot" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage "$TAVRIX_BUILD/e2e-notify-menu.png"
click_menu_item 0
wait_until 5 '[ "$(button_text Show)" = "Show Grid" ]' || fail "Hide Grid from the menu did not hide the grid"
wait_until 5 '[ "$(screen_pixel 0 600)" != 0,255,156 ]' || fail "the grid is still on the screen"
choose 0
wait_for_grid 10 0 600 || fail "Show Grid from the menu did not show the grid again"
[ "$(button_text Hide)" = "Hide Grid" ] || fail "the button reads $(button_text Hide) after Show Grid"
pass "the menu opens at the anchor; Hide Grid and Show Grid in it hide and show the grid, relabelling the button"

choose 2
wait_until 5 '[ "$(button_text Screen:)" = "Screen: 2" ] && [ "$(setting monitor_index)" = 1 ]' ||
    fail "Screen: 1 in the menu did not move the grid to the second screen and save it"
choose 2
wait_until 5 '[ "$(button_text Screen:)" = "Screen: 1" ] && [ "$(setting monitor_index)" = 0 ]' ||
    fail "the second Screen from the menu did not move the grid back"
pass "Screen in the menu moves the grid to the next monitor and saves monitor_index"

choose 3
wait_until 5 '[ "$(setting subcells)" = true ]' || fail "Keypad in the menu did not turn the keypad on: $(cat "$app/config.json")"
choose 4
wait_until 5 '[ "$(setting contrast_edge)" = false ]' || fail "Contrast edge in the menu did not turn the edge off"
pass "Keypad and Contrast edge are toggled from the menu and saved"

# The prefix's Wine says it is Windows 7, which would show a black box for a window left out of
# captures: the item is greyed, and a click on it changes nothing.
saved=$(cat "$app/config.json")
notify menu 900 500
wait_until 10 "menu=\$(menu_window)" || fail "the icon's menu did not open"
eval "$(xdotool getwindowgeometry --shell "$menu")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT * 11 / 18)) click 1
click_menu_item 0
wait_until 5 '[ "$(button_text Show)" = "Show Grid" ]' || fail "the menu did not run Hide Grid after the greyed item"
[ "$(cat "$app/config.json")" = "$saved" ] || fail "the greyed share item changed config.json"
choose 0
wait_for_grid 10 0 600 || fail "Show Grid from the menu did not show the grid again"
pass "Leave the Tavrix window out of the share is greyed where the system cannot do it"

choose 1
dialog_open() { xdotool search --onlyvisible --name '^Choose grid colour$' 2>/dev/null; }
wait_until 10 "dialog=\$(dialog_open)" || fail "Change Grid Colour... did not open the colour dialog"
activate "$dialog"
xdotool type 18 && xdotool key Tab && xdotool type 52 && xdotool key Tab && xdotool type 86 &&
    xdotool key Return
wait_until 10 '[ "$(setting line_color)" = "\"#123456\"" ]' || fail "the colour chosen was not saved: $(setting line_color)"
choose 7
wait_until 10 "[ -n \"\$(window_line 'About Tavrix' TavrixAbout)\" ]" || fail "About Tavrix did not open the About window"
wmctrl -ic "$(xdotool search --onlyvisible --name '^About Tavrix$')"
wait_until 5 "[ -z \"\$(window_line 'About Tavrix' TavrixAbout)\" ]" || fail "the About window did not close"
pass "Change Grid Colour... opens the colour dialog and saves the colour; About Tavrix opens the About window"

saved=$(cat "$app/config.json")
choose 6
wait_until 5 "! control_window_shown" || fail "Show the Tavrix window (checked) did not hide it"
notify select 0 0
wait_until 5 "control_window_shown" || fail "a left click did not show the Tavrix window again"
notify select 0 0
wait_until 5 "! control_window_shown" || fail "a left click did not hide the Tavrix window"
(cd "$E2E_TMP" && wine "$app/tavrix.exe" >/dev/null 2>&1) || fail "the second start failed"
wait_until 5 "control_window_shown" || fail "a second start did not show the hidden Tavrix window"
[ "$(cat "$app/config.json")" = "$saved" ] || fail "hiding the Tavrix window changed config.json"
pass "the Tavrix window hides and shows from the menu and a left click, and a second start shows it; nothing saved"

# The taskbar made anew: the icon is added again and answers clicks.
notify taskbar-created
wait_until 10 "tray_window >/dev/null" || fail "no notification icon after TaskbarCreated"

# Real clicks on the icon in Wine's tray window, moved where nothing else lies.
tray=$(tray_window)
xdotool windowmove "$tray" 1000 700
wait_until 5 "eval \"\$(xdotool getwindowgeometry --shell $tray)\" && [ \$X -ge 1000 ] && [ \$Y -ge 700 ] && [ \$Y -lt 800 ]" ||
    fail "Wine's tray window did not move"
# Its icons are child windows of their own.
icon_box() {
    window_info "Wine System Tray" | awk -v dx="$E2E_ORIGIN_X" -v dy="$E2E_ORIGIN_Y" '
        $1 == "child" && $2 == "__winex11_tray_icon" { print $3 + dx, $4 + dy, $5, $6; found = 1; exit }
        END { exit !found }'
}
wait_until 5 "box=\$(icon_box)" || fail "no icon in Wine's tray window"
read -r tx ty tw th <<<"$box"
tx=$((tx + tw / 2)) ty=$((ty + th / 2))
xdotool mousemove "$tx" "$ty" click 1
wait_until 5 "! control_window_shown" || fail "a click on the icon did not hide the Tavrix window"
xdotool mousemove "$tx" "$ty" click 1
wait_until 5 "control_window_shown" || fail "a second click on the icon did not show the Tavrix window"
xdotool mousemove "$tx" "$ty" click 3
click_menu_item 8
wait_for_exit 10 >/dev/null
wait_until 10 "! tray_window >/dev/null" || fail "the icon is still there after the program ended"
pass "clicks on the icon in Wine's tray hide and show the Tavrix window; Exit in its menu ends the program and removes the icon"

finish
