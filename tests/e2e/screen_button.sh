#!/usr/bin/env bash
# Three monitors: the Screen button moves the overlay to the next monitor, wrapping, and saves
# the choice; a burst of clicks on it and on Hide/Show leaves button, file and overlay in
# agreement; and the control window works from the keyboard.
source "$(dirname "$0")/lib.sh" "$@"

# As in monitors.sh; Windows numbers the monitors in an order of its own, so the test reads
# where the overlay is rather than assuming which index is which monitor.
e2e_display 4480x1200 1920x1080+1280+0 1280x1024+0+0 1280x1200+3200+0
line=0,255,156
cue=26,24,20  # the dotted focus rectangle on a button's face
shot=$E2E_TMP/shot.png

app=$(new_app_folder)
start_tavrix "$app"
wait_until 10 "[ -f '$app/config.json' ]" || fail "no config.json after the start"

# "X Y WIDTH HEIGHT" of the overlay, or nothing while it is hidden.
overlay_place() {
    local id
    id=$(overlay_window) || return 0
    xdotool getwindowgeometry --shell "$id" | sed -n 's/^[XYWIDTHEG]*=//p' | tr '\n' ' ' | sed 's/ $//'
}

# The overlay covers exactly the monitor at PLACE, with its grid drawn there and nowhere else.
shows_grid_at() {
    local x y w h drawn
    read -r x y w h <<<"$1"
    wait_until 10 "screenshot $shot && [ \$(pixel $shot $x $((y + h / 2 + 20))) = $line ]" ||
        fail "no grid line at the left edge of the monitor at $1"
    [ "$(pixel "$shot" $((x + w - 1)) $((y + h / 2 + 20)))" = "$line" ] || fail "no line at the right edge of $1"
    [ "$(pixel "$shot" $((x + w / 2 + 20)) $((y + h - 1)))" = "$line" ] || fail "no line at the bottom edge of $1"
    drawn=$(count_colour "$shot" 0 0 4480 1200 $line)
    [ "$drawn" -eq "$(count_colour "$shot" $x $y $w $h $line)" ] || fail "grid pixels outside the monitor at $1"
}

expected_config() {  # MONITOR_INDEX
    sed "s/\"monitor_index\": 0/\"monitor_index\": $1/" "$E2E_FIXTURES/default-config.json"
}

# True when the overlay covers one of the monitors exactly.
on_a_monitor() {
    local place monitor
    place=$(overlay_place)
    for monitor in "1280 0 1920 1080" "0 0 1280 1024" "3200 0 1280 1200"; do
        [ "$place" = "$monitor" ] && return 0
    done
    return 1
}

# Each press: the next number, the next index saved, the overlay on a monitor not yet visited;
# the fourth press wraps to the first.
declare -A visited_at=()
on_a_monitor || fail "the overlay is at $(overlay_place), not on a monitor"
first=$(overlay_place)
place=$first
[ "$(button_text Screen:)" = "Screen: 1" ] || fail "the button reads $(button_text Screen:) at the start"
shows_grid_at "$first"
visited_at[$first]=1
for press in 2 3 1; do
    click_button "Screen: $(((press + 1) % 3 + 1))"
    wait_until 5 "[ \"\$(button_text Screen:)\" = 'Screen: $press' ]" ||
        fail "after a press the button reads $(button_text Screen:), not Screen: $press"
    wait_until 5 "expected_config $((press - 1)) | cmp -s - '$app/config.json'" ||
        fail "Screen: $press: config.json holds $(grep monitor_index "$app/config.json")"
    wait_until 5 'on_a_monitor && [ "$(overlay_place)" != "$place" ]' ||
        fail "Screen: $press: the overlay is at $(overlay_place), coming from $place"
    place=$(overlay_place)
    if [ "$press" -eq 1 ]; then
        [ "$place" = "$first" ] || fail "the fourth press put the overlay at $place, not back at $first"
    else
        [ -z "${visited_at[$place]:-}" ] || fail "Screen: $press: the overlay is at $place again"
        visited_at[$place]=$press
    fi
    shows_grid_at "$place"
done
# monitor_of NUMBER: where the overlay was while the button read "Screen: NUMBER".
monitor_of() {
    local place
    for place in "${!visited_at[@]}"; do
        if [ "${visited_at[$place]}" = "$1" ]; then echo "$place"; fi
    done
}
pass "Screen: 1, 2, 3, 1: monitor_index 1, 2, 0 saved, the overlay exactly on each monitor in turn, then back"

# Moving to another screen while the grid is hidden: it appears there when shown.
click_button "Hide Grid"
wait_until 5 '[ -z "$(overlay_place)" ]' || fail "the overlay is still shown"
click_button "Screen: 1"
wait_until 5 "expected_config 1 | cmp -s - '$app/config.json'" || fail "the change while hidden was not saved"
[ "$(button_text Screen:)" = "Screen: 2" ] || fail "the button reads $(button_text Screen:), not Screen: 2"
screenshot "$shot"
[ "$(count_colour "$shot" 0 0 4480 1200 $line)" -eq 0 ] && [ -z "$(overlay_place)" ] ||
    fail "changing the screen showed the hidden grid"
click_button "Show Grid"
second=$(monitor_of 2)
wait_until 5 '[ "$(overlay_place)" = "$second" ]' || fail "shown at $(overlay_place), not at $second"
shows_grid_at "$second"
pass "with the grid hidden, Screen moves nothing into view; Show Grid shows it on the new monitor"

# A burst of clicks, each at a point inside its button whichever way the toggle reads. The
# program works through them one after another, the overlay redrawn on each move.
screen_text=$(button_text Screen:)
declare -A shown=() hidden=()
for text in "$screen_text" About; do shown[$text]=$(button_box "$text"); done
shown[toggle]=$(button_box "Hide Grid")
click_button "Hide Grid"
wait_until 5 '[ "$(button_text Show)" = "Show Grid" ]' || fail "no Show Grid"
for text in "$screen_text" About; do hidden[$text]=$(button_box "$text"); done
hidden[toggle]=$(button_box "Show Grid")
click_button "Show Grid"
wait_until 5 '[ "$(button_text Hide)" = "Hide Grid" ]' || fail "no Hide Grid"
# inside_both BUTTON: the middle of where its boxes in the two layouts overlap.
inside_both() {
    local a b
    read -r -a a <<<"${shown[$1]}"
    read -r -a b <<<"${hidden[$1]}"
    local left=$((a[0] > b[0] ? a[0] : b[0])) right=$((a[0] + a[2] < b[0] + b[2] ? a[0] + a[2] : b[0] + b[2]))
    echo $(((left + right) / 2)) $((a[1] + a[3] / 2))
}
clicks=()
for i in $(seq 0 59); do
    if [ $((i % 3)) -eq 1 ]; then  # 20 on the toggle
        clicks+=(mousemove $(inside_both toggle) click 1)
    else
        clicks+=(mousemove $(inside_both "$screen_text") click 1)
    fi
done
xdotool "${clicks[@]}" mousemove $(inside_both About) click 1
# About opens once every click before it has been handled.
wait_until 60 "xdotool search --onlyvisible --name '^About Tavrix\$' >/dev/null 2>&1" || fail "About did not open after the burst"
click_button Close "About Tavrix"
wait_until 5 "! xdotool search --onlyvisible --name '^About Tavrix\$' >/dev/null 2>&1" || fail "About did not close"
# The toggle says what it would do; then the grid is shown for the rest.
if [ "$(button_text Show)" = "Show Grid" ]; then
    [ -z "$(overlay_place)" ] || fail "after the burst the button reads Show Grid with the grid shown"
    click_button "Show Grid"
fi
wait_until 5 '[ "$(button_text Hide)" = "Hide Grid" ]' || fail "after the burst: $(buttons | tr '\n' ';')"
number=$(button_text Screen:)
number=${number#Screen: }
index=$((number - 1))
expected_config $index | cmp -s - "$app/config.json" || fail "Screen: $number, but config.json is: $(cat "$app/config.json")"
target=$(monitor_of "$number")
wait_until 5 '[ "$(overlay_place)" = "$target" ]' || fail "Screen: $number, but the overlay is at $(overlay_place), not at $target"
shows_grid_at "$target"
[ "$(ls -A "$app" | tr '\n' ' ')" = "MagGlass100.png MagGlass400.png config.json favicon.ico tavrix.exe " ] ||
    fail "files left in the program's folder: $(ls -A "$app" | tr '\n' ' ')"
pass "after 60 fast clicks button, config.json and overlay agree on Screen: $number; no file left behind"

# The keyboard, after a fresh start on the monitor saved last: the focus starts on the first
# button, Tab walks the buttons left to right, Space and Return press the one with the focus.
activate "$(control_window)"
xdotool key Escape
wait_for_exit >/dev/null
start_tavrix "$app"
[ "$(button_text Screen:)" = "Screen: $((index + 1))" ] || fail "after a restart the button reads $(button_text Screen:)"
wait_until 5 '[ "$(overlay_place)" = "$target" ]' || fail "after a restart the overlay is at $(overlay_place), not at $target"

# focus_on TEXT: the focus rectangle is drawn on that button and on no other.
focus_on() {
    local left top width height text
    wait_until 5 "screenshot $shot && [ \$(count_colour $shot $(button_box "$1") $cue) -gt 20 ]" ||
        fail "no focus rectangle on \"$1\""
    while read -r left top width height text; do
        [ "$text" = "$1" ] || [ "$(count_colour "$shot" $left $top $width $height $cue)" -eq 0 ] ||
            fail "a focus rectangle on \"$text\" as well as on \"$1\""
    done < <(buttons)
}
key() { xdotool key "$@"; }
activate "$(control_window)"
key space
wait_until 5 '[ "$(button_text Show)" = "Show Grid" ] && [ -z "$(overlay_place)" ]' || fail "Space did not hide the grid"
key Tab  # the focus cue shows from the first key on
focus_on "Change Grid Colour"
key Tab
focus_on "Screen: $((index + 1))"
key space
next=$(((index + 1) % 3))
wait_until 5 "[ \"\$(button_text Screen:)\" = 'Screen: $((next + 1))' ]" || fail "Space did not press Screen"
key Return
next=$(((next + 1) % 3))
wait_until 5 "[ \"\$(button_text Screen:)\" = 'Screen: $((next + 1))' ]" || fail "Return did not press Screen"
wait_until 5 "expected_config $next | cmp -s - '$app/config.json'" || fail "the screen chosen by keys was not saved"
key shift+Tab shift+Tab
focus_on "Show Grid"
key Return
wait_until 5 '[ "$(overlay_place)" = "$(monitor_of $((next + 1)))" ]' || fail "Return on Show Grid did not show the grid"
shows_grid_at "$(monitor_of $((next + 1)))"
pass "Tab and Shift+Tab move the focus across the buttons in order; Space and Return press them"

key Escape
wait_for_exit >/dev/null
[ -z "$(xdotool search --name '^Tavrix$' 2>/dev/null)" ] || fail "a window stayed behind"
pass "Escape while a button has the focus ends the program"

finish
