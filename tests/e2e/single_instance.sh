#!/usr/bin/env bash
# One running program per settings file: a second start from the same folder shows no window,
# leaves config.json alone, ends with status 0 and brings the first one's control window to the
# front; a copy in another folder has settings of its own and runs beside it.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
app=$(new_app_folder)
start_tavrix "$app"
first=$TAVRIX_PID
wait_for_grid 10 0 600 || fail "no grid drawn"
windows_before=$(tavrix_windows | sort)
file_before=$(cat "$app/config.json")

# Windows' own view: Wine leaves the focus of a window that a window manager manages to the
# window manager, so X may still show the other program active.
control_in_front() {
    wine "$E2E_DIST/../test-tools/window_info.exe" Tavrix | tr -d '\r' |
        grep -q '^window TavrixControls .* foreground=1 '
}

# Something else in front, then the second start.
start_backdrop 204060
backdrop=$(xdotool search --onlyvisible --name '^Backdrop$')
activate "$backdrop"
wait_until 5 "! control_in_front" || fail "the other program did not come to the front"
status=0
(cd "$E2E_TMP" && wine "$app/tavrix.exe" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
[ "$(tavrix_windows | sort)" = "$windows_before" ] ||
    fail "the second start showed windows of its own"
[ "$(cat "$app/config.json")" = "$file_before" ] || fail "the second start changed config.json"
kill -0 "$first" || fail "the first program ended"
pass "a second start from the same folder shows nothing, changes nothing and ends with status 0"

TAVRIX_PID=$first
wait_until 5 control_in_front || fail "the first program's control window is not in front"
pass "the second start brings the running program's control window to the front"

other=$(new_app_folder)
(cd "$E2E_TMP" && exec wine "$other/tavrix.exe" >/dev/null 2>&1) &
second=$!
wait_for_tavrix_windows 20 4 || fail "a copy in another folder did not show its windows"
[ -f "$other/config.json" ] || fail "the other copy wrote no settings of its own"
kill -0 "$first" || fail "the first program ended"
pass "a copy in another folder runs beside the first"

# Escape in each control window ends each program.
for id in $(tavrix_windows_by_size -lt); do
    activate "$id"
    xdotool key Escape
done
for program in "$first" "$second"; do
    TAVRIX_PID=$program
    wait_for_exit >/dev/null
done
finish
