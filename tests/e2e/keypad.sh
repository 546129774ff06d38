#!/usr/bin/env bash
# The keypad over the highlighted cell (`subcells` on), as a person sees it on a 1920 x 1080
# monitor: inner lines at the cell's thirds, the fill only in the ninth under the pointer and the
# outline around the whole cell; the fill follows the pointer from ninth to ninth within the
# cell, and into the next cell, leaving nothing behind. Ctrl+Alt+Shift+D, pressed while another
# program has the keyboard, turns the keypad off and saves that, and on again. Where its numbers
# stand, at this and other sizes and DPIs, keypad_fits.sh judges.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
line=0,255,156
highlight=255,214,10
shot=$E2E_TMP/shot.png

# D4 spans x 822.86..1097.14 and y 324..432; its thirds lie at x 914.29 and 1005.71 and at
# y 360 and 396. ninth_box N: "LEFT TOP WIDTH HEIGHT" of ninth N's inside, clear of the lines
# and of the outline.
D4_X=(823 914 1006 1097) D4_Y=(324 360 396 432)
ninth_box() {
    local column=$((($1 - 1) % 3)) row=$((($1 - 1) / 3)) left top
    left=$((D4_X[column] + 3)) top=$((D4_Y[row] + 3))
    echo $left $top $((D4_X[column + 1] - 3 - left)) $((D4_Y[row + 1] - 3 - top))
}
ninth_middle() {
    set -- $(ninth_box "$1")
    echo $(($1 + $3 / 2)) $(($2 + $4 / 2))
}
fill_in() {  # N: highlight pixels inside ninth N
    count_colour "$shot" $(ninth_box "$1") $highlight
}

# filled_only N: ninth N holds the fill, no other ninth of D4 does, and nothing of the
# highlight shows beyond D4's outline.
filled_only() {
    local n
    screenshot "$shot"
    [ "$(fill_in "$1")" -gt 100 ] || return 1
    for n in 1 2 3 4 5 6 7 8 9; do
        [ "$n" = "$1" ] || [ "$(fill_in "$n")" -eq 0 ] || return 1
    done
    [ "$(count_colour "$shot" 0 0 1920 1080 $highlight)" -eq \
        "$(count_colour "$shot" 820 321 280 114 $highlight)" ]
}

start_backdrop 204060
app=$(new_app_folder)
printf '{"subcells": true}' >"$app/config.json"
xdotool mousemove $(ninth_middle 7)
start_tavrix "$app"
wait_until 10 "xdotool mousemove_relative 1 0 && filled_only 7" ||
    fail "ninth 7 of D4 is not the only one filled: $(for n in 1 2 3 4 5 6 7 8 9; do printf '%s:%s ' $n "$(fill_in $n)"; done)"
pass "the fill covers ninth 7 of D4 only"

# The inner lines, 1 pixel wide, from the cell's top line to its bottom one; the lower one
# across two ninths at least, as it stops short of the cell's label.
for x in 914 1006; do
    [ "$(count_colour "$shot" $x 326 1 104 $line)" -ge 100 ] || fail "no vertical inner line at x $x"
    [ "$(count_colour "$shot" $((x + 1)) 326 1 104 $line)" -lt 10 ] || fail "the inner line at x $x is wider than 1 pixel"
done
[ "$(count_colour "$shot" 826 360 268 1 $line)" -ge 250 ] || fail "no horizontal inner line at y 360"
[ "$(count_colour "$shot" 826 396 180 1 $line)" -ge 175 ] || fail "no horizontal inner line at y 396"

# The outline around the whole cell, over the inner lines' ends.
[ "$(pixel "$shot" 914 325)" = "$highlight" ] && [ "$(pixel "$shot" 1006 325)" = "$highlight" ] &&
    [ "$(count_colour "$shot" 826 325 268 1 $highlight)" -eq 268 ] ||
    fail "the outline is not whole along D4's top edge"
pass "inner lines at the thirds of D4, the outline whole around it"

# Between ninths, and on into the next cell: the fill goes with the pointer.
for n in 3 5 9 1; do
    xdotool mousemove $(ninth_middle "$n")
    wait_until 5 "filled_only $n" || fail "moved into ninth $n, the fill is not there alone"
done
pass "the fill follows the pointer between ninths of D4 and leaves nothing behind"
xdotool mousemove 1140 378  # E4 (x 1097.14..1371.43), ninth 4
wait_until 5 "screenshot $shot && [ \$(count_colour $shot 1100 363 86 30 $highlight) -gt 100 ]" ||
    fail "no fill in E4's ninth 4"
[ "$(count_colour "$shot" 0 0 1920 1080 $highlight)" -eq "$(count_colour "$shot" 1094 321 281 114 $highlight)" ] ||
    fail "highlight pixels left outside E4"
[ "$(count_colour "$shot" 823 326 1 104 $line)" -ge 100 ] && [ "$(count_colour "$shot" 914 326 1 104 $line)" -lt 10 ] ||
    fail "D4 still shows its keypad after the pointer left it"
pass "in E4 its ninth 4 is filled, and D4 is without its keypad again"

[ "$(cat "$app/config.json")" = '{"subcells": true}' ] ||
    fail "config.json was written without a change: $(cat "$app/config.json")"
pass "config.json is left as it was"

# The shortcut, from another program that keeps the keyboard (under Wine a shortcut arrives
# only while a Wine window has the X focus).
holder_log=$E2E_TMP/holder.log
wine "$E2E_DIST/../test-tools/test_focus_holder.exe" "$(winepath -w "$holder_log")" >/dev/null 2>&1 &
wait_until 20 "xdotool search --onlyvisible --name '^Focus holder\$' >/dev/null 2>&1" ||
    fail "the focus holder did not start"
activate "$(xdotool search --onlyvisible --name '^Focus holder$')"
e4_keypad() {  # whether E4 shows its inner line at x 1188.57
    screenshot "$shot"
    [ "$(count_colour "$shot" 1189 326 1 104 $line)" -ge 100 ]
}
xdotool key ctrl+alt+shift+d
wait_until 5 "! e4_keypad && [ \$(count_colour $shot 1290 363 70 30 $highlight) -gt 100 ]" ||
    fail "Ctrl+Alt+Shift+D did not turn E4's keypad off, its fill all over it"
wait_until 5 "grep -q '\"subcells\": false' '$app/config.json'" ||
    fail "subcells off was not saved: $(cat "$app/config.json")"
pass "Ctrl+Alt+Shift+D turns the keypad off and saves subcells false"
xdotool key ctrl+alt+shift+d
wait_until 5 "e4_keypad && [ \$(count_colour $shot 1290 363 70 30 $highlight) -eq 0 ]" ||
    fail "Ctrl+Alt+Shift+D did not turn E4's keypad on again"
wait_until 5 "grep -q '\"subcells\": true' '$app/config.json'" ||
    fail "subcells on was not saved: $(cat "$app/config.json")"
[ "$(tail -n 1 "$holder_log")" = focus ] || fail "the other program lost the keyboard: $(tr '\n' ';' <"$holder_log")"
pass "pressed again, it turns the keypad on and saves subcells true; the other program kept the keyboard"

activate "$(control_window)"
xdotool key Escape
wait_for_exit >/dev/null
finish
