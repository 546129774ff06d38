#!/usr/bin/env bash
# Each way out ends the whole program, both windows: Escape in the control window, a close
# request to the control window, and a close request to the overlay, also while another program
# holds the control window's system menu open (its loop takes the quit message). How long that
# takes is reported (well under 100 ms here); a program still there after 10 s fails.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1280x1024

check_exit() {  # description
    local elapsed
    elapsed=$(wait_for_exit)  # not inside the words of another command, whose status it would be
    [ -z "$(xdotool search --name '^Tavrix$' 2>/dev/null)" ] || fail "$1: a window stayed behind"
    pass "$1 ends the program ($elapsed ms)"
}

app=$(new_app_folder)

start_tavrix "$app"
wait_for_grid 10 0 600 || fail "no grid drawn"
activate "$(control_window)"
xdotool key Escape
check_exit "Escape in the control window"

start_tavrix "$app"
wait_for_grid 10 0 600 || fail "no grid drawn"
wmctrl -ic "$(control_window)"
check_exit "A close request to the control window"

start_tavrix "$app"
wait_for_grid 10 0 600 || fail "no grid drawn"
wmctrl -ic "$(overlay_window)"
check_exit "A close request to the overlay"

# Another program opens the control window's system menu (WM_POPUPSYSTEMMENU, 0x313, at 100,100)
# and waits for the answer, which comes once the menu has closed; a close request comes meanwhile.
start_tavrix "$app"
wait_for_grid 10 0 600 || fail "no grid drawn"
controls=$(window_line Tavrix TavrixControls | sed -n 's/.* handle=\([0-9a-f]*\).*/\1/p')
wine "$E2E_DIST/../test-tools/test_message_sender.exe" "$controls" 313 0 640064 >/dev/null 2>&1 &
sender=$!
wait_until 10 "window_info '' | grep -q '^window #32768 '" || fail "the system menu did not open"
wmctrl -ic "$(overlay_window)"
check_exit "A close request while another program holds the system menu open"
wait "$sender" || fail "the other program's message was not answered"

finish
