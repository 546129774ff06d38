#!/usr/bin/env bash
# Each way out ends the whole program, both windows: Escape in the control window, a close
# request to the control window, and a close request to the overlay. How long that takes is
# reported (well under 100 ms here); a program still there after 10 s fails.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1280x1024

check_exit() {  # description, milliseconds
    [ -z "$(xdotool search --name '^Tavrix$' 2>/dev/null)" ] || fail "$1: a window stayed behind"
    pass "$1 ends the program (${2} ms)"
}

app=$(new_app_folder)

start_tavrix "$app"
wait_for_grid 10 0 600 || fail "no grid drawn"
activate "$(control_window)"
xdotool key Escape
check_exit "Escape in the control window" "$(wait_for_exit)"

start_tavrix "$app"
wait_for_grid 10 0 600 || fail "no grid drawn"
wmctrl -ic "$(control_window)"
check_exit "A close request to the control window" "$(wait_for_exit)"

start_tavrix "$app"
wait_for_grid 10 0 600 || fail "no grid drawn"
wmctrl -ic "$(overlay_window)"
check_exit "A close request to the overlay" "$(wait_for_exit)"

finish
