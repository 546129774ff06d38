#!/usr/bin/env bash
# config.json held by another program that does not share it, as a virus scanner or a sync
# client may, until the test tells it to let go. Held across the start, the program waits for
# it and runs on its settings, leaving the file as it was; a later save keeps every value in it.
# Held while a button saves, the save lands once it is let go, and the program goes on
# meanwhile. No file is left beside it either way.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
shot=$E2E_TMP/shot.png

# hold FILE NAME: another program holds FILE until `let_go NAME`.
hold() {
    wine "$E2E_DIST/../test-tools/file_holder.exe" "$(winepath -w "$1")" \
        "$(winepath -w "$E2E_TMP/$2")" >/dev/null 2>&1 &
    wait_until 10 "[ -f '$E2E_TMP/$2' ]" || fail "the other program could not hold $1"
}
let_go() { touch "$E2E_TMP/$1.let-go"; }
let_go_and_wait() {
    let_go "$1"
    wait_until 10 "[ -f '$E2E_TMP/$1.released' ]" || fail "the other program did not let go"
}
only_the_program_and_its_settings() {
    [ "$(ls -A "$1" | tr '\n' ' ')" = "MagGlass100.png config.json favicon.ico tavrix.exe " ] ||
        fail "other files beside the program: $(ls -A "$1")"
}

app=$(new_app_folder)
original='{"line_color": "#123456"}'
printf '%s' "$original" >"$app/config.json"
start_tavrix "$app"
hold "$app/config.json" during_save
click_button "Screen: 1"
click_button "Hide Grid"
[ "$(cat "$app/config.json")" = "$original" ] || fail "config.json changed while another program held it"
let_go_and_wait during_save
wait_until 5 "grep -q monitor_index '$app/config.json'" || fail "the save did not land after the file was let go"
grep -q '"line_color": "#123456"' "$app/config.json" || fail "the saved file lost the colour"
pass "the save lands once the other program lets go of config.json"

wait_until 5 "button_box 'Show Grid' >/dev/null" || fail "the Hide Grid press was lost meanwhile"
only_the_program_and_its_settings "$app"
pass "the buttons went on working, and no temporary file is left"
click_button Exit
wait_for_exit >/dev/null

# Held for 1.2 s from just before the start: the program's windows come once it can read it.
app=$(new_app_folder)
original='{"line_color": "#123456", "font_size": 30, "mine": [1, "two"]}'
printf '%s' "$original" >"$app/config.json"
hold "$app/config.json" at_start
(sleep 1.2 && let_go at_start) &
start_tavrix "$app"
[ -f "$E2E_TMP/at_start.released" ] || fail "the windows came before the other program let go of config.json"
wait_until 10 "screenshot $shot && [ \$(pixel $shot 274 600) = 18,52,86 ]" ||
    fail "the lines are not in the colour of the file (found $(pixel "$shot" 274 600))"
[ "$(cat "$app/config.json")" = "$original" ] || fail "config.json changed: $(cat "$app/config.json")"
only_the_program_and_its_settings "$app"
pass "held across the start, config.json is read once it is let go, and left as it was"

click_button "Screen: 1"  # one monitor: the index stays 0, and is saved
wait_until 10 "grep -q always_on_top '$app/config.json'" || fail "the save did not land"
expected=$(sed -e 's/"line_color": "#00FF9C"/"line_color": "#123456"/' -e 's/"font_size": 22/"font_size": 30/' \
    -e 's/"monitor_index": 0\r$/"monitor_index": 0,\r\n  "mine": [\r\n    1,\r\n    "two"\r\n  ]\r/' \
    "$E2E_FIXTURES/default-config.json")
[ "$(cat "$app/config.json")" = "$expected" ] || fail "the saved file holds: $(cat "$app/config.json")"
only_the_program_and_its_settings "$app"
pass "a later save keeps every value of the file"

click_button Exit
wait_for_exit >/dev/null
finish
