#!/usr/bin/env bash
# A save cut short (the program killed while it wrote) leaves a temporary file beside
# config.json: the next start removes it, and nothing else: not a folder, and neither a link
# named like one nor the file it leads to (Wine follows a Unix link in every call). A start that
# finds the program already running removes nothing, since that one may be saving. A start that
# finds config.json missing beside such files takes the newest whole one as config.json, never
# one cut short. Killed again and again in the middle of a flood of saves, the program leaves
# config.json whole every time.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
app=$(new_app_folder)
printf '{"line_color": "#ff8000"}' >"$app/config.json"
printf '{\r\n  "always_on_top": tr' >"$app/config.json.3141592653.tmp"
mkdir "$app/config.json.27.tmp"
printf 'mine' >"$app/config.json.27.tmp/inside"
printf 'mine' >"$app/config.json.tmp"
printf 'mine' >"$app/notes.json.5.tmp"
printf 'mine' >"$E2E_TMP/elsewhere.txt"
ln -s ../elsewhere.txt "$app/config.json.7.tmp"
ln -s config.json "$app/config.json.9.tmp"
start_tavrix "$app"
wait_until 5 "[ ! -e '$app/config.json.3141592653.tmp' ]" || fail "the stale temporary file is still there"
[ "$(ls -A "$app" | sort | tr '\n' ' ')" = \
    "MagGlass100.png MagGlass400.png config.json config.json.27.tmp config.json.7.tmp config.json.9.tmp config.json.tmp favicon.ico notes.json.5.tmp tavrix.exe " ] ||
    fail "the folder holds: $(ls -A "$app")"
[ "$(cat "$app/config.json.27.tmp/inside")" = mine ] || fail "the folder named like a temporary file was touched"
[ "$(readlink "$app/config.json.7.tmp")" = ../elsewhere.txt ] && [ "$(cat "$E2E_TMP/elsewhere.txt")" = mine ] ||
    fail "the link named like a temporary file, or the file it leads to, was touched"
[ "$(readlink "$app/config.json.9.tmp")" = config.json ] || fail "the link to config.json was removed"
[ "$(cat "$app/config.json")" = '{"line_color": "#ff8000"}' ] || fail "config.json changed"
pass "at start the stale temporary file goes; the folder, the links, what they lead to, the other files and config.json stay"

# As if the running program were saving just now.
printf '{' >"$app/config.json.2718281828.tmp"
status=0
(cd "$E2E_TMP" && wine "$app/tavrix.exe" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "the second start ended with status $status"
[ -f "$app/config.json.2718281828.tmp" ] || fail "the second start removed the running program's temporary file"
pass "a second start leaves the running program's temporary file alone"

activate "$(control_window)"
xdotool key Escape
wait_for_exit >/dev/null

# Killed between the steps of a save by an older build: no config.json, a whole copy, and a
# newer one cut short.
app=$(new_app_folder)
whole=$(sed -e 's/"line_color": "#00FF9C"/"line_color": "#ff8000"/' \
    -e 's/"monitor_index": 0\r$/"monitor_index": 0,\r\n  "mine": "keep me"\r/' "$E2E_FIXTURES/default-config.json")
printf '%s' "$whole" >"$app/config.json.1618033988.tmp"
printf '{\r\n  "always_on_top": true,\r\n  "opa' >"$app/config.json.2718281828.tmp"
touch -d '1 minute ago' "$app/config.json.1618033988.tmp"
start_tavrix "$app"
shot=$E2E_TMP/shot.png
wait_until 10 "screenshot $shot && [ \$(pixel $shot 274 600) = 255,128,0 ]" ||
    fail "the lines are not in the colour of the whole copy (found $(pixel "$shot" 274 600))"
[ "$(cat "$app/config.json")" = "$whole" ] || fail "config.json holds: $(cat "$app/config.json")"
[ "$(ls -A "$app" | sort | tr '\n' ' ')" = "MagGlass100.png MagGlass400.png config.json favicon.ico tavrix.exe " ] ||
    fail "the folder holds: $(ls -A "$app")"
pass "with config.json missing, the newest whole copy becomes it, and the rest goes"
activate "$(control_window)"
xdotool key Escape
wait_for_exit >/dev/null

# kill -9 while a save is under way (its temporary file seen), as Task Manager or a crash would.
app=$(new_app_folder)
printf '{"mine": "keep me"}' >"$app/config.json"
save_under_way() { ls -A "$app" | grep -qE '^config\.json\.[0-9]+\.tmp$'; }
for round in 1 2 3 4 5; do
    start_tavrix "$app"
    set -- $(button_box "Screen: 1")
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2))
    xdotool click --repeat 400 --delay 10 1 &
    clicks=$!
    wait_until 20 save_under_way || fail "round $round: no save was seen under way"
    kill -9 "$TAVRIX_PID"
    kill "$clicks" 2>/dev/null || true
    wait "$TAVRIX_PID" 2>/dev/null || true  # quietly: bash would report the kill
    grep -q '"mine": "keep me"' "$app/config.json" && [ "$(tail -c 1 "$app/config.json")" = "}" ] ||
        fail "round $round: config.json holds: $(cat "$app/config.json" 2>&1)"
done
start_tavrix "$app"
[ "$(ls -A "$app" | sort | tr '\n' ' ')" = "MagGlass100.png MagGlass400.png config.json favicon.ico tavrix.exe " ] ||
    fail "after the kills the folder holds: $(ls -A "$app")"
pass "killed five times while it saved, the program left config.json whole each time"
activate "$(control_window)"
xdotool key Escape
wait_for_exit >/dev/null
finish
