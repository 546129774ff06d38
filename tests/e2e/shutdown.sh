#!/usr/bin/env bash
# Each way out ends the whole program, both windows, quickly: Escape in the control window,
# a close request to the control window, and a close request to the overlay.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1280x1024

# The program must be gone within a second of the request (it takes well under 100 ms here).
limit_ms=1000

check_exit() {  # description, milliseconds
    [ "$2" -le "$limit_ms" ] || fail "$1: the program took ${2} ms to end"
    [ -z "$(xdotool search --name '^Tavrix$' 2>/dev/null)" ] || fail "$1: a window stayed behind"
    pass "$1 ends the program (${2} ms)"
}

app=$(new_app_folder)

start_tavrix "$app"
sleep 0.5
xdotool windowactivate --sync "$(control_window)"
xdotool key Escape
check_exit "Escape in the control window" "$(wait_for_exit)"

start_tavrix "$app"
sleep 0.5
wmctrl -ic "$(control_window)"
check_exit "A close request to the control window" "$(wait_for_exit)"

start_tavrix "$app"
sleep 0.5
wmctrl -ic "$(overlay_window)"
check_exit "A close request to the overlay" "$(wait_for_exit)"

finish
