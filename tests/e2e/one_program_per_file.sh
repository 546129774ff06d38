#!/usr/bin/env bash
# One running program per settings file, whatever path reaches it: started again through a link
# to its folder, through a drive letter mapped onto that folder, or from another folder whose
# config.json links to the same file, the program opens nothing and ends with status 0.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
app=$(new_app_folder)
# A drive letter mapped onto the folder's parent, there before the program starts: under Wine
# the final path of a file names the drive that holds it most closely, so a drive added while a
# program runs would name its folder anew (Windows names the volume beneath a mapped drive).
drive=$WINEPREFIX/dosdevices/t:
ln -sfn "$(dirname "$app")" "$drive"
trap 'rm -f "$drive"; cleanup' EXIT
start_tavrix "$app"
first=$TAVRIX_PID
windows_before=$(tavrix_windows | sort)
file_before=$(cat "$app/config.json")

# start_again LABEL PROGRAM: a start that must find the first program running.
start_again() {
    local status=0
    (cd "$E2E_TMP" && timeout 30 wine "$2" >/dev/null 2>&1) || status=$?
    [ "$status" -eq 0 ] || fail "$1: the start ended with status $status"
    [ "$(tavrix_windows | sort)" = "$windows_before" ] || fail "$1: a second program showed its windows"
    [ "$(cat "$app/config.json")" = "$file_before" ] || fail "$1: config.json changed"
    kill -0 "$first" || fail "$1: the first program ended"
}

ln -s "$app" "$E2E_TMP/folder-link"
start_again "through a link to the folder" "$E2E_TMP/folder-link/tavrix.exe"
pass "started through a link to its folder, the program finds the running one"

start_again "through drive T:" "T:\\$(basename "$app")\\tavrix.exe"
pass "started through a drive letter mapped onto its folder's parent, the program finds the running one"

other=$(new_app_folder)
ln -s "$app/config.json" "$other/config.json"
start_again "from a folder whose config.json links to the same file" "$other/tavrix.exe"
pass "a copy in another folder whose config.json links to the same file finds the running one"

activate "$(control_window)"
xdotool key Escape
wait_for_exit >/dev/null
finish
