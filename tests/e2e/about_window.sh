#!/usr/bin/env bash
# The About window: it opens at its fixed offset from the control window wherever that is,
# stays on top even when the settings say otherwise, holds the program's input until it is
# closed (the control window ignores clicks meanwhile), ignores Escape, and closes with its
# button or its close box.
source "$(dirname "$0")/lib.sh" "$@"

# Three monitors, so that the control window can be moved to negative Windows coordinates.
e2e_display 4480x1200 1920x1080+1280+0 1280x1024+0+0 1280x1200+3200+0
background=61,198,245
face=229,231,235
shot=$E2E_TMP/shot.png

app=$(new_app_folder)
printf '{"always_on_top": false}' >"$app/config.json"
start_tavrix "$app"
cp "$app/config.json" "$E2E_TMP/before.json"

about_id() { xdotool search --onlyvisible --name '^About Tavrix$' 2>/dev/null; }
flag() { window_line "$1" "$2" | grep -o "$3=[01]"; }  # TITLE CLASS enabled|topmost

# open_about: opens it and checks where it is: its outer corner 20 right of and 60 below the
# control window's client corner, in Windows coordinates as the program computes them.
open_about() {
    click_button About
    wait_until 10 "[ -n \"\$(window_line 'About Tavrix' TavrixAbout)\" ]" || fail "About did not open"
    local client frame
    read -r -a client < <(window_line Tavrix TavrixControls)
    read -r -a frame < <(window_line "About Tavrix" TavrixAbout)
    [ "${frame[6]} ${frame[7]}" = "$((client[1] + 20)) $((client[2] + 60))" ] ||
        fail "About's corner is at ${frame[6]},${frame[7]}; the control window's client corner at ${client[1]},${client[2]}"
    echo "${frame[6]} ${frame[7]}"
}
close_about_with() {  # "Close held down" | "close box"
    if [ "$1" = "close box" ]; then wmctrl -ic "$(about_id)"; else xdotool mouseup 1; fi
    wait_until 5 '[ -z "$(about_id)" ]' || fail "About did not close with its $1"
    wait_until 5 '[ "$(flag Tavrix TavrixControls enabled)" = enabled=1 ]' ||
        fail "the control window is still disabled after About closed"
    tavrix_running || fail "the program ended"
}

open_about >/dev/null
[ "$(flag Tavrix TavrixControls enabled)" = enabled=0 ] || fail "the control window takes input while About is open"
[ "$(flag "About Tavrix" TavrixAbout topmost)" = topmost=1 ] || fail "About is not always on top"
[ "$(flag Tavrix TavrixControls topmost)" = topmost=0 ] || fail "always_on_top false is not followed by the control window"
pass "About opens 20 right of and 60 below the control window's client corner, on top, the control window disabled"

# Judged from a screenshot: the panel's background and border, the texts, the Close button.
read -r ax ay aw ah < <(client_box "About Tavrix" TavrixAbout)
read -r bx by bw bh < <(button_box Close "About Tavrix")
wait_until 5 "screenshot $shot && [ \$(count_colour $shot $ax $ay $aw 1 $face) -eq $aw ]" || fail "About's border is not drawn"
[ "$(count_colour "$shot" "$ax" $((ay + ah - 1)) "$aw" 1 $face)" -eq "$aw" ] &&
    [ "$(count_colour "$shot" "$ax" "$ay" 1 "$ah" $face)" -eq "$ah" ] &&
    [ "$(count_colour "$shot" $((ax + aw - 1)) "$ay" 1 "$ah" $face)" -eq "$ah" ] || fail "a gap in About's border"
[ "$(count_colour "$shot" $((ax + 1)) $((ay + 5)) $((aw - 2)) 1 $background)" -eq $((aw - 2)) ] ||
    fail "About's padding is not #3DC6F5"
[ "$(count_colour "$shot" "$ax" "$ay" "$aw" "$ah" $background)" -gt $((aw * ah / 2)) ] || fail "About is not mostly #3DC6F5"
[ "$(count_dark "$shot" "$ax" "$ay" "$aw" $((by - ay)))" -gt 500 ] || fail "no texts above the Close button"
[ "$(count_colour "$shot" "$bx" "$by" "$bw" "$bh" $face)" -gt $((bw * bh * 2 / 3)) ] || fail "Close is not mostly #E5E7EB"
# Inside the focus rectangle, which is drawn 3 pixels in from the edge.
[ "$(count_dark "$shot" $((bx + 4)) $((by + 4)) $((bw - 8)) $((bh - 8)))" -gt 20 ] || fail "no text on Close"
[ $((bx + bw)) -eq $((ax + aw - 15)) ] && [ $((by + bh)) -eq $((ay + ah - 15)) ] ||
    fail "Close is not in the bottom-right corner inside the padding"
/usr/bin/convert "$shot" -crop "$(frame_box "About Tavrix" TavrixAbout | awk '{ print $3 "x" $4 "+" $1 "+" $2 }')" \
    +repage "$TAVRIX_BUILD/e2e-about.png"
pass "About: #3DC6F5 panel in its border, dark texts, the Close button #E5E7EB bottom right"

# While About is open: a click on the control window's Screen button and Escape in About do
# nothing. Holding Close down afterwards shows its pressed face: both were handled by then.
written=$(stat -c '%i %y' "$app/config.json")
click_button "Screen: 1"
xdotool windowfocus --sync "$(about_id)" key Escape
xdotool mousemove $((bx + bw / 2)) $((by + bh / 2)) mousedown 1
wait_until 5 "screenshot $shot && [ \$(count_colour $shot $bx $by $bw $bh 255,255,255) -gt $((bw * bh / 2)) ]" ||
    fail "Close does not show as pressed"
[ -n "$(about_id)" ] && tavrix_running || fail "Escape closed About or ended the program"
pass "Escape in About does nothing"
close_about_with "Close held down"
cmp -s "$app/config.json" "$E2E_TMP/before.json" && [ "$(stat -c '%i %y' "$app/config.json")" = "$written" ] ||
    fail "a click on Screen while About was open changed config.json: $(cat "$app/config.json")"
[ "$(button_text Screen:)" = "Screen: 1" ] || fail "a click while About was open changed the button to $(button_text Screen:)"
pass "a click on the control window while About is open does nothing; Close closes About, the control window takes input again"

# Wherever the control window is moved, About opens at the same offset from it; at negative
# Windows coordinates too (X root 100,-30 is -1180,-30 here), and closes with its close box.
corners=()
for place in "100 -30" "300 200" "2600 700"; do
    xdotool windowmove "$(control_window)" $place
    wait_until 5 "[ \"\$(client_box Tavrix TavrixControls | cut -d' ' -f1-2)\" = '$place' ]" ||
        fail "the control window did not move to $place"
    corner=$(open_about)
    close_about_with "close box"
    corners+=("$corner")
done
click_button "Screen: 1"
wait_until 5 '[ "$(button_text Screen:)" = "Screen: 2" ]' || fail "the control window ignores clicks after About closed"
pass "About opens 20,60 from the control window's client corner wherever it is" \
    "($(IFS=';'; echo "${corners[*]}")), closes with its close box"

finish
