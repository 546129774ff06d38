#!/usr/bin/env bash
# config.json as a symbolic link to the user's own file in another folder (a Unix link, which
# Wine follows and which the program sees through GetFinalPathNameByHandleW): the settings are
# read through it, and a save replaces the file it leads to, from beside that file, and keeps
# the link. A config.json.tmp folder left behind by some earlier program is not in the way.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
shot=$E2E_TMP/shot.png

app=$(new_app_folder)
mkdir "$E2E_TMP/mine" "$app/config.json.tmp"
printf '{"line_color": "#ff8000", "mine": true}' >"$E2E_TMP/mine/settings.json"
ln -s ../mine/settings.json "$app/config.json"
start_tavrix "$app"
wait_until 10 "screenshot $shot && [ \$(pixel $shot 274 600) = 255,128,0 ]" ||
    fail "the lines are not in the colour of the linked file (found $(pixel "$shot" 274 600))"
pass "the settings are read through the link"

click_button "Screen: 1"  # one monitor: the index stays 0, and is saved
wait_until 10 "grep -q always_on_top '$E2E_TMP/mine/settings.json'" || fail "the linked file was not saved"
[ "$(readlink "$app/config.json")" = ../mine/settings.json ] || fail "config.json is no longer the link"
expected=$(sed -e 's/"line_color": "#00FF9C"/"line_color": "#ff8000"/' \
    -e 's/"monitor_index": 0\r$/"monitor_index": 0,\r\n  "mine": true\r/' "$E2E_FIXTURES/default-config.json")
[ "$(cat "$E2E_TMP/mine/settings.json")" = "$expected" ] || fail "the linked file holds: $(cat "$E2E_TMP/mine/settings.json")"
[ "$(ls -A "$E2E_TMP/mine")" = settings.json ] || fail "left beside the linked file: $(ls -A "$E2E_TMP/mine")"
[ -d "$app/config.json.tmp" ] && [ -z "$(ls -A "$app/config.json.tmp")" ] || fail "the leftover folder was touched"
[ "$(ls -A "$app" | sort | tr '\n' ' ')" = "MagGlass100.png MagGlass400.png config.json config.json.tmp favicon.ico tavrix.exe " ] ||
    fail "left in the program's folder: $(ls -A "$app")"
pass "a save replaces the linked file in its own folder, keeps the link and leaves no temporary file"

activate "$(control_window)"
xdotool key Escape
wait_for_exit >/dev/null
finish
