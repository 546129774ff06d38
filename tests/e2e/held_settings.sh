#!/usr/bin/env bash
# A button saves while another program holds config.json open without sharing it for 0.7 s, as
# a virus scanner may right after a write: the save lands once it lets go, the program goes on
# meanwhile, and no temporary file is left.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
app=$(new_app_folder)
printf '{"line_color": "#123456"}' >"$app/config.json"
start_tavrix "$app"

marker=$E2E_TMP/held
wine "$E2E_DIST/../test-tools/file_holder.exe" "$(winepath -w "$app/config.json")" 700 \
    "$(winepath -w "$marker")" >/dev/null 2>&1 &
wait_until 10 "[ -f '$marker' ]" || fail "the other program could not hold config.json"
click_button "Screen: 1"
click_button "Hide Grid"
if [ ! -f "$marker.released" ]; then
    [ "$(cat "$app/config.json")" = '{"line_color": "#123456"}' ] ||
        fail "config.json changed while another program held it"
fi
wait_until 10 "[ -f '$marker.released' ]" || fail "the other program did not let go"
wait_until 5 "grep -q monitor_index '$app/config.json'" || fail "the save did not land after the file was let go"
grep -q '"line_color": "#123456"' "$app/config.json" || fail "the saved file lost the colour"
pass "the save lands once the other program lets go of config.json"

wait_until 5 "button_box 'Show Grid' >/dev/null" || fail "the Hide Grid press was lost meanwhile"
[ "$(ls -A "$app" | tr '\n' ' ')" = "MagGlass100.png config.json favicon.ico tavrix.exe " ] ||
    fail "other files beside the program: $(ls -A "$app")"
pass "the buttons went on working, and no temporary file is left"

click_button Exit
wait_for_exit >/dev/null
finish
