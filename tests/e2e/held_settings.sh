#!/usr/bin/env bash
# config.json held by another program that does not share it, as a virus scanner or a sync
# client may, until the test tells it to let go. Held across the start, the program waits for
# it and runs on its settings, leaving the file as it was; a later save keeps every value in it.
# Held while a button saves, the save lands once it is let go, and the program goes on
# meanwhile. No file is left beside it either way. A save still waiting when the program ends
# (Exit, or the session ending) lands before the process ends, and a start meanwhile waits for
# the old copy to end instead of ending unseen. The test lets go once the program is seen
# waiting: trying the file again (Wine's trace of its opens), or without windows but still there.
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
# start_traced FOLDER LOG: starts FOLDER/tavrix.exe in the background with Wine's trace of its
# file calls in LOG, as TAVRIX_PID.
start_traced() {
    (cd "$E2E_TMP" && WINEDEBUG=trace+file exec wine "$1/tavrix.exe" >"$2" 2>&1) &
    TAVRIX_PID=$!
}
# reads_of FILE LOG: how often the program traced in LOG has opened FILE to read it.
reads_of() { grep -c "CreateFileW L\".*\\\\$1\" GENERIC_READ" "$2" || true; }
# Seen waiting: its windows gone, the program still there.
waiting_without_windows() { [ -z "$(tavrix_windows)" ] && tavrix_running; }
only_the_program_and_its_settings() {
    [ "$(ls -A "$1" | tr '\n' ' ')" = "MagGlass100.png MagGlass400.png config.json favicon.ico tavrix.exe " ] ||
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

# Held from just before the start until the program has tried it again: one read when it
# tidies after saves cut short, its first read, and one after its first pause. Its windows come
# once it can read it.
app=$(new_app_folder)
original='{"line_color": "#123456", "font_size": 30, "mine": [1, "two"]}'
printf '%s' "$original" >"$app/config.json"
hold "$app/config.json" at_start
start_traced "$app" "$E2E_TMP/at_start.log"
wait_until 20 "[ \$(reads_of config.json '$E2E_TMP/at_start.log') -ge 3 ]" ||
    fail "the program did not try config.json again ($(reads_of config.json "$E2E_TMP/at_start.log") reads)"
[ -z "$(tavrix_windows)" ] || fail "the windows came before the other program let go of config.json"
let_go at_start
wait_for_tavrix_windows 20 || fail "tavrix.exe did not show its two windows once config.json was let go"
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

# Exit while a save waits, and a start right after: the new start waits for the old copy to
# finish its save and end, then starts as usual with the saved settings.
app=$(new_app_folder)
printf '{"mine": "keep me"}' >"$app/config.json"
start_tavrix "$app"
old=$TAVRIX_PID
hold "$app/config.json" before_exit
click_button "Screen: 1"
click_button Exit
start_traced "$app" "$E2E_TMP/after_exit.log"
wait_until 10 "grep -q 'config.json' '$E2E_TMP/after_exit.log'" || fail "the new start did not begin"
# The old copy tries for about 2 s; on a machine slow enough to take longer to get here, it has
# given up, and the new start has nothing to wait for.
old_still_saving=0
kill -0 "$old" 2>/dev/null && old_still_saving=1
let_go before_exit
wait_for_tavrix_windows 20 || fail "the start right after Exit showed no windows"
kill -0 "$old" 2>/dev/null && fail "the old copy still runs beside the new one"
[ $old_still_saving = 0 ] || grep -q '"monitor_index": 0' "$app/config.json" ||
    fail "the old copy's save did not land: $(cat "$app/config.json")"
grep -q '"mine": "keep me"' "$app/config.json" || fail "config.json lost a setting: $(cat "$app/config.json")"
pass "a start right after an Exit that left a save waiting waits for the old copy, then starts"
click_button Exit
wait_for_exit >/dev/null

# The session ends (sign-out, shutdown: wineboot --end-session) while a save waits: the windows
# go, and the save lands once the file is let go, before the process ends.
app=$(new_app_folder)
printf '{"mine": "keep me"}' >"$app/config.json"
start_tavrix "$app"
hold "$app/config.json" at_sign_out
click_button "Screen: 1"
wineboot --end-session >/dev/null 2>&1 &
ending=$!
wait_until 10 waiting_without_windows || fail "the program did not wait for its save as the session ended"
let_go at_sign_out
wait_for_exit >/dev/null
wait "$ending" || true
grep -q '"monitor_index": 0' "$app/config.json" && grep -q '"mine": "keep me"' "$app/config.json" ||
    fail "the save was lost at the end of the session: $(cat "$app/config.json")"
only_the_program_and_its_settings "$app"
pass "a save waiting as the session ends lands before the program ends"
finish
