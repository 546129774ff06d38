#!/usr/bin/env bash
# Hand-edited config.json files: what is usable is used, everything else falls back to its
# default, and the file itself is left exactly as it was.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1400x1000   # cells of 200 x 100 pixels

# draws SETTINGS LINE_RGB HEADER_RGB: starts the program on that file and checks the lines
# and headers it draws; the file must be unchanged afterwards.
draws() {
    local settings=$1 line=$2 header=$3 app shot
    app=$(new_app_folder)
    printf '%s' "$settings" >"$app/config.json"
    start_tavrix "$app"
    shot=$E2E_TMP/shot.png
    wait_until 10 "screenshot $shot && [ \$(pixel $shot 200 550) = $line ]" ||
        fail "$settings: no line in $line at x=200, y=550 (found $(pixel "$shot" 200 550))"
    [ "$(count_colour "$shot" 300 2 100 40 "$header")" -gt 10 ] || fail "$settings: no header in $header"
    activate "$(control_window)"
    xdotool key Escape
    wait_for_exit >/dev/null
    [ "$(cat "$app/config.json")" = "$settings" ] || fail "$settings: the file was changed"
    [ ! -e "$app/config.json.unreadable" ] || fail "$settings: a file was kept aside without a save"
    LAST_SHOT=$shot
}

draws '{"line_color": "#ff8000"}' 255,128,0 0,127,255
pass "one key, line_color: lines in that colour (lower-case digits), headers in its inverse"

draws '{"line_color": "green", "line_width": "wide", "font_size": [], "label_padding": -7}' \
    0,255,156 255,0,99
pass "unusable values draw with the defaults"

draws '{"line_color": "#00FF9C",' 0,255,156 255,0,99
pass "a file that is not valid JSON: the defaults are drawn"

draws $'\xef\xbb\xbf{"line_color": "#ff8000"}' 255,128,0 0,127,255
pass "a UTF-8 file that starts with a byte-order mark, as Windows editors save it, is read"

draws '{"line_width": 2.9, "opacity": 1, "label_color": "#000000", "extra": {"kept": [1, 2]}}' \
    0,255,156 255,0,99
for x in 199 200; do [ "$(pixel "$LAST_SHOT" "$x" 550)" = 0,255,156 ] || fail "line_width 2.9: no line at x=$x"; done
for x in 198 201; do [ "$(pixel "$LAST_SHOT" "$x" 550)" = 0,0,0 ] || fail "line_width 2.9: line wider than 2 at x=$x"; done
pass "line_width 2.9 draws 2-pixel lines; opacity, label_color and unknown keys change nothing"

finish
