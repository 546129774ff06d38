#!/usr/bin/env bash
# The shortcuts that work from any program: with another program's window in front of the
# control window and holding the focus, Ctrl+Alt+Shift+G hides and shows the grid (nothing
# saved) and Ctrl+Alt+Shift+S moves it to the other monitor (saved), while that program keeps
# the focus. A shortcut that another program holds is left to it, the rest works, and the
# button's tooltip says so; the Hide Grid button's tooltip tells of the keypad's shortcut on a
# second line. The shortcuts are free again once the program has ended, also
# when it was killed.
source "$(dirname "$0")/lib.sh" "$@"

# Two monitors side by side.
e2e_display 2560x1024 1280x1024+0+0 1280x1024+1280+0
line=0,255,156
shot=$E2E_TMP/shot.png
holder_log=$E2E_TMP/holder.log
holder_area="0 0 660 360"  # the holder's window, frame included, with room to spare

expected_config() {  # MONITOR_INDEX
    sed "s/\"monitor_index\": 0/\"monitor_index\": $1/" "$E2E_FIXTURES/default-config.json"
}

# "X Y WIDTH HEIGHT" of the overlay, or nothing while it is hidden.
overlay_place() {
    local id
    id=$(overlay_window) || return 0
    xdotool getwindowgeometry --shell "$id" | sed -n 's/^[XYWIDTHEG]*=//p' | tr '\n' ' ' | sed 's/ $//'
}

# Grid pixels on the screen outside the holder's window: the grid as a person sees it.
grid_pixels_in() {  # X Y WIDTH HEIGHT
    screenshot "$shot"
    echo $(($(count_colour "$shot" "$@" $line) - $(count_colour "$shot" $holder_area $line)))
}
grid_pixels() { grid_pixels_in 0 0 2560 1024; }

# Starts the stand-in program, holding the shortcut MODIFIERS KEY if given (as RegisterHotKey
# takes them).
launch_holder() {
    : >"$holder_log"
    wine "$E2E_DIST/../test-tools/test_focus_holder.exe" "$(winepath -w "$holder_log")" "$@" \
        >/dev/null 2>&1 &
    wait_until 20 "xdotool search --onlyvisible --name '^Focus holder\$' >/dev/null 2>&1" ||
        fail "the focus holder did not start"
    holder=$(xdotool search --onlyvisible --name '^Focus holder$')
}

# Brings the stand-in program in front of the control window, with the focus.
bring_holder_forward() {
    # Key presses reach Wine (and its shortcuts) only while a Wine window has the X focus.
    activate "$holder"
    wait_until 5 holder_in_front || fail "the focus holder did not come to the front: log $(tr '\n' ';' <"$holder_log") X focus on $(xdotool getactivewindow), not $holder; $(window_info "Focus holder")"
    holder_lines=$(wc -l <"$holder_log")
}

start_holder() { launch_holder "$@" && bring_holder_forward; }

# The holder has Windows' foreground and the keyboard focus, and the X focus too.
holder_in_front() {
    window_info "Focus holder" | grep -E '^window .* foreground=1( |$)' >/dev/null &&
        [ "$(grep focus "$holder_log" | tail -n 1)" = focus ] &&
        [ "$(xdotool getactivewindow)" = "$holder" ]
}

# ... and has not lost the focus since it came to the front.
holder_kept_focus() {
    holder_in_front && ! tail -n +$((holder_lines + 1)) "$holder_log" | grep -x "lost focus" >/dev/null
}

stop_holder() {
    wmctrl -ic "$holder"
    wait_until 10 "! xdotool search --name '^Focus holder\$' >/dev/null 2>&1" || fail "the focus holder did not end"
}

# hover_tooltip TEXT: the tooltip of the button reading TEXT, as rest_on_button prints it; the
# pointer then moves away, so that the tooltip goes.
hover_tooltip() {
    rest_on_button "$1" "$shot"
    xdotool mousemove 1200 900
}

app=$(new_app_folder)
start_tavrix "$app"
wait_until 10 "[ -f '$app/config.json' ]" || fail "no config.json after the start"
cmp -s "$E2E_FIXTURES/default-config.json" "$app/config.json" ||
    fail "the first start wrote more than the twelve keys: $(cat "$app/config.json")"
read -r free_tooltip free_height < <(hover_tooltip "Hide Grid")
cp "$shot" "$TAVRIX_BUILD/e2e-tooltip.png"
read -r _ one_line_height < <(hover_tooltip "Exit")  # "End Tavrix"
[ "$free_height" -gt $((one_line_height * 3 / 2)) ] ||
    fail "the Hide Grid tooltip is $free_height pixels high, no second line beside the Exit button's $one_line_height"
pass "the Hide Grid button shows a tooltip ($free_tooltip pixels wide) with a second line for the keypad's shortcut ($free_height pixels high, one line $one_line_height)"

start_holder
first=$(overlay_place)
[ -n "$first" ] || fail "the overlay is not shown"
read -r fx fy fw fh <<<"$first"
wait_until 10 "[ \$(grid_pixels_in $first) -gt 10000 ]" || fail "no grid at $first"

xdotool key ctrl+alt+shift+g
wait_until 5 '[ "$(button_text Show)" = "Show Grid" ]' || fail "Ctrl+Alt+Shift+G did not hide the grid: $(buttons | tr '\n' ';')"
wait_until 10 '[ -z "$(overlay_place)" ] && [ "$(grid_pixels)" -eq 0 ]' || fail "the grid is still on the screen"
holder_kept_focus || fail "hiding the grid took the focus from the other program"
cmp -s "$E2E_FIXTURES/default-config.json" "$app/config.json" || fail "hiding the grid changed config.json"
xdotool key ctrl+alt+shift+g
wait_until 5 '[ "$(button_text Hide)" = "Hide Grid" ]' || fail "Ctrl+Alt+Shift+G did not show the grid again"
wait_until 10 "[ \"\$(overlay_place)\" = '$first' ] && [ \$(grid_pixels_in $first) -gt 10000 ]" ||
    fail "the grid did not come back at $first"
holder_kept_focus || fail "showing the grid took the focus from the other program"
cmp -s "$E2E_FIXTURES/default-config.json" "$app/config.json" || fail "showing the grid changed config.json"
pass "Ctrl+Alt+Shift+G hides and shows the grid while another program keeps the focus; nothing saved"

xdotool key ctrl+alt+shift+s
wait_until 5 '[ "$(button_text Screen:)" = "Screen: 2" ]' || fail "Ctrl+Alt+Shift+S: the button reads $(button_text Screen:)"
wait_until 5 "expected_config 1 | cmp -s - '$app/config.json'" || fail "Ctrl+Alt+Shift+S: config.json holds $(grep monitor_index "$app/config.json")"
wait_until 10 '[ -n "$(overlay_place)" ] && [ "$(overlay_place)" != "$first" ]' || fail "the overlay stayed at $first"
second=$(overlay_place)
wait_until 10 "[ \$(grid_pixels_in $second) -gt 10000 ]" || fail "no grid at $second"
[ "$(grid_pixels_in $first)" -eq 0 ] || fail "grid left at $first"
holder_kept_focus || fail "moving the grid took the focus from the other program"
xdotool key ctrl+alt+shift+s
wait_until 5 '[ "$(button_text Screen:)" = "Screen: 1" ]' || fail "the second Ctrl+Alt+Shift+S: the button reads $(button_text Screen:)"
wait_until 5 "expected_config 0 | cmp -s - '$app/config.json'" || fail "the second Ctrl+Alt+Shift+S was not saved"
wait_until 10 "[ \"\$(overlay_place)\" = '$first' ]" || fail "the overlay is at $(overlay_place), not back at $first"
holder_kept_focus || fail "moving the grid back took the focus from the other program"
pass "Ctrl+Alt+Shift+S moves the grid to the other monitor and back, saved each time, the focus left where it was"

# Pressed again and again while the colour dialog is open, each acts once after it has closed,
# and the Tavrix window is painted meanwhile.
dialog_open() { xdotool search --name '^Choose grid colour$' 2>/dev/null; }
# The five buttons' texts, left to right, read at one moment. A look at the windows can come
# back empty on a loaded machine; it is taken again then, not counted as a change.
button_texts() {
    local texts=""
    wait_until 5 'texts=$(buttons | cut -d" " -f5- | paste -sd"|"); [ -n "$texts" ]' || true
    echo "$texts"
}
click_button "Change Grid Colour"
wait_until 10 "dialog_open >/dev/null" || fail "the colour dialog did not open"
xdotool windowfocus --sync "$(dialog_open)"
xdotool key --delay 20 --repeat 20 ctrl+alt+shift+s
xdotool key --delay 20 --repeat 3 ctrl+alt+shift+g
sleep 0.5  # let the last keys arrive before the dialog goes
during=$(button_texts)
[ "$during" = "Hide Grid|Change Grid Colour|Screen: 1|About|Exit" ] ||
    fail "a shortcut acted while the colour dialog was open: $during"
xdotool key Escape
wait_until 10 "! dialog_open >/dev/null" || fail "the colour dialog stayed open"
wait_until 5 '[ "$(button_text Screen:)" = "Screen: 2" ] && [ "$(button_text Show)" = "Show Grid" ]' ||
    fail "after the dialog: $(buttons | cut -d' ' -f5- | paste -sd'|')"
wait_until 5 "expected_config 1 | cmp -s - '$app/config.json'" || fail "the move after the dialog was not saved: $(grep monitor_index "$app/config.json")"
read -r cx cy cw ch < <(client_box Tavrix TavrixControls)
screenshot "$shot"
[ "$(pixel "$shot" $((cx + 2)) $((cy + ch - 3)))" = 61,198,245 ] || fail "the Tavrix window is not painted after the dialog"
sleep 1  # nothing more comes of the presses
later=$(button_texts)
[ "$later" = "Show Grid|Change Grid Colour|Screen: 2|About|Exit" ] || fail "more presses ran later: $later"
pass "20 presses of Ctrl+Alt+Shift+S and 3 of Ctrl+Alt+Shift+G during the colour dialog act once each after it"
xdotool key ctrl+alt+shift+g ctrl+alt+shift+s  # back as before
wait_until 5 '[ "$(button_text Screen:)" = "Screen: 1" ] && [ "$(button_text Hide)" = "Hide Grid" ]' ||
    fail "the shortcuts after the dialog: $(buttons | cut -d' ' -f5- | paste -sd'|')"
wait_until 5 "expected_config 0 | cmp -s - '$app/config.json'" || fail "the move back was not saved"

# Held by another program: that program gets the keys, Tavrix runs without the shortcut and
# its tooltip says why; the other shortcut works.
stop_holder
wmctrl -ic "$(control_window)"
wait_for_exit >/dev/null
launch_holder 7 71  # Ctrl+Alt+Shift+G, free again now that the program has ended
wait_until 5 "grep -qx 'shortcut held' '$holder_log'" || fail "the shortcut was not free after the program ended: $(cat "$holder_log")"
start_tavrix "$app"
# The program's start takes the foreground, and the X focus with it, a moment after its windows
# appear: give both back to the holder once they have come, or the key may go nowhere.
wait_until 10 "window_line Tavrix TavrixControls | grep -qw 'foreground=1' && [ \"\$(xdotool getactivewindow)\" = \"\$(control_window)\" ]" ||
    fail "the program's start did not take the foreground: $(window_info Tavrix | head -n 1)"
bring_holder_forward
xdotool key ctrl+alt+shift+g
wait_until 5 "grep -qx 'shortcut pressed' '$holder_log'" || fail "the holder did not get its shortcut"
xdotool key ctrl+alt+shift+s  # handled after the one before
wait_until 5 '[ "$(button_text Screen:)" = "Screen: 2" ]' || fail "Ctrl+Alt+Shift+S does not work beside a shortcut held elsewhere"
[ "$(button_text Hide)" = "Hide Grid" ] && [ -n "$(overlay_place)" ] || fail "the other program's shortcut hid the grid"
# Out of the way of the tooltip, and off the grid's monitor: the holder is a topmost window, and
# the grid put back above it would close the tooltip.
xdotool windowmove "$holder" 600 600
read -r taken_tooltip _ < <(hover_tooltip "Hide Grid")
cp "$shot" "$TAVRIX_BUILD/e2e-tooltip-taken.png"
# Its first line, now the longer one, says more than the keypad's line below it.
[ "$taken_tooltip" -gt $((free_tooltip + 20)) ] ||
    fail "the tooltip is $taken_tooltip pixels wide, not longer than the $free_tooltip of a free shortcut"
pass "a shortcut held by another program stays with it, the other one works, the tooltip says more ($taken_tooltip pixels)"

# Released when the program is killed, too.
stop_holder
{ kill -9 "$TAVRIX_PID" && wait "$TAVRIX_PID"; } 2>/dev/null || true
wait_for_exit >/dev/null
launch_holder 7 83  # Ctrl+Alt+Shift+S
wait_until 5 "grep -qx 'shortcut held' '$holder_log'" || fail "the shortcut was not free after the program was killed: $(cat "$holder_log")"
pass "the shortcuts are free again after the program ends, closed or killed"

finish
