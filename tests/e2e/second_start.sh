#!/usr/bin/env bash
# A second start while the About window or the colour dialog is open brings that window
# forward, not the disabled control window behind it: keys then go where the user can act on
# them (Escape does not end the program, Enter closes the About window, the colour typed into
# the dialog is chosen). A control window lost off every monitor comes back onto one.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
app=$(new_app_folder)
start_tavrix "$app"
first=$TAVRIX_PID
shot=$E2E_TMP/shot.png

second_start() {
    local status=0
    (cd "$E2E_TMP" && wine "$app/tavrix.exe" >/dev/null 2>&1) || status=$?
    [ "$status" -eq 0 ] || fail "the second start ended with status $status"
    kill -0 "$first" || fail "the first program ended"
}
in_front() {  # TITLE CLASS: Windows' own view of the foreground
    window_line "$1" "$2" | grep -qw 'foreground=1'
}

click_button About
wait_until 10 "[ -n \"\$(window_line 'About Tavrix' TavrixAbout)\" ]" || fail "About did not open"
second_start
wait_until 5 "in_front 'About Tavrix' TavrixAbout" ||
    fail "the second start did not bring the About window forward: $(window_info Tavrix | grep '^window')"
screenshot "$shot"
# Escape, then Enter: once the About window has closed, Escape was handled before it.
xdotool key Escape
xdotool key Return
wait_until 5 "[ -z \"\$(window_line 'About Tavrix' TavrixAbout)\" ]" ||
    fail "Enter did not close the About window"
tavrix_running || fail "Escape ended the program while the About window was open"
pass "with About open, a second start brings it forward: Escape does nothing, Enter closes it"

click_button "Change Grid Colour"
dialog_open() { xdotool search --name '^Choose grid colour$' 2>/dev/null; }
wait_until 10 "dialog_open >/dev/null" || fail "the colour dialog did not open"
second_start
wait_until 5 "in_front 'Choose grid colour' '#32770'" || fail "the second start did not bring the dialog forward"
# Typed where the keyboard focus is now, without a click into the dialog first.
xdotool type 18 && xdotool key Tab && xdotool type 52 && xdotool key Tab && xdotool type 86 &&
    xdotool key Return
wait_until 10 "grep -q '\"line_color\": \"#123456\"' '$app/config.json'" ||
    fail "the colour typed after the second start was not chosen: $(grep line_color "$app/config.json")"
pass "with the colour dialog open, a second start brings it forward with the keyboard focus"

# Lost off every monitor, the control window comes back to the monitor's corner. The window
# manager keeps a part of every window on the screen, so it goes first.
kill "$TAVRIX_WM_PID" && TAVRIX_WM_PID=
# While the window manager lets go of them, the windows are briefly not shown.
wait_until 5 "controls=\$(control_window)" || fail "the control window was not shown again without the window manager"
xdotool windowmove "$controls" 4000 3000
wait_until 5 "[ \"\$(frame_box Tavrix TavrixControls | cut -d' ' -f1)\" -ge 1920 ]" ||
    fail "the control window could not be moved off the monitor: at $(frame_box Tavrix TavrixControls)"
second_start
wait_until 5 "[ \"\$(frame_box Tavrix TavrixControls | cut -d' ' -f1-2)\" = '20 20' ]" ||
    fail "the control window did not come back: at $(frame_box Tavrix TavrixControls)"
wait_until 5 "in_front Tavrix TavrixControls" || fail "the control window is not in front"
pass "a control window off every monitor comes back to its corner and to the front"

xdotool windowfocus --sync "$(control_window)" key Escape
wait_for_exit >/dev/null
finish
