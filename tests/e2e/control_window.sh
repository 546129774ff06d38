#!/usr/bin/env bash
# The control window as a person meets it: the logo and five buttons in their panel, hiding
# and showing the grid (never saved), choosing the grid's colour in the system dialog (saved
# at once; cancelling saves nothing), and Exit.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
background=61,198,245
face=229,231,235
exit_face=249,115,22
line=0,255,156
shot=$E2E_TMP/shot.png
config=$E2E_TMP/app.json  # what config.json held at the last check

app=$(new_app_folder)
start_tavrix "$app"
wait_until 10 "[ -f '$app/config.json' ]" || fail "no config.json after the start"
cp "$app/config.json" "$config"

# expected_config LINE_COLOR: the defaults' text with that colour, as the program writes it.
expected_config() {
    sed "s/\"#00FF9C\"/\"$1\"/" "$E2E_FIXTURES/default-config.json"
}

# Line-colour pixels on the screen outside the control window: the grid as a person sees it.
grid_pixels() {
    local colour=${1:-$line} all inside
    screenshot "$shot"
    all=$(count_colour "$shot" 0 0 1920 1080 "$colour")
    inside=$(count_colour "$shot" $(frame_box Tavrix TavrixControls) "$colour")
    echo $((all - inside))
}

# check_panel TEXT...: the buttons read TEXT... left to right, 8 pixels apart, top-aligned in
# one row inside the border and padding, right of the logo; and the screenshot shows that
# panel: its border, its background around and between the buttons, each button's face with
# its text on it.
# Leaves the client area in cx cy cw ch (X root coordinates).
check_panel() {
    local texts=("$@") row i left top width height text
    read -r cx cy cw ch < <(client_box Tavrix TavrixControls)
    mapfile -t row < <(buttons)
    [ ${#row[@]} -eq ${#texts[@]} ] || fail "${#row[@]} buttons: ${row[*]}"
    wait_until 5 "screenshot $shot && [ \$(count_colour $shot $cx $cy $cw 1 $face) -eq $cw ]" ||
        fail "the control window's border is not drawn"
    local inset=11 right=$((cx + 11)) first_left
    for i in "${!texts[@]}"; do
        read -r left top width height text <<<"${row[i]}"
        [ "$text" = "${texts[i]}" ] || fail "button $((i + 1)) reads \"$text\", not \"${texts[i]}\""
        if [ "$i" -eq 0 ]; then
            first_left=$left row_top=$top
            [ "$left" -ge $((cx + inset + 12)) ] || fail "\"$text\" at x=$left leaves no room for the logo"
        else
            [ "$left" -eq $((right + 8)) ] || fail "\"$text\" starts $((left - right)) pixels after the button before it"
            [ "$(count_colour "$shot" "$right" "$top" 8 "$height" $background)" -eq $((8 * height)) ] ||
                fail "the gap before \"$text\" is not the panel's background"
        fi
        [ "$top" -eq "$row_top" ] || fail "\"$text\" is not in the row (top $top, not $row_top)"
        [ "$top" -ge $((cy + inset)) ] && [ $((top + height)) -le $((cy + ch - inset)) ] ||
            fail "\"$text\" reaches outside the panel"
        local colour=$face
        [ "$text" = Exit ] && colour=$exit_face
        [ "$(count_colour "$shot" "$left" "$top" "$width" "$height" $colour)" -gt $((width * height * 2 / 3)) ] ||
            fail "\"$text\" is not mostly $colour"
        if [ "$text" = Exit ]; then  # white text on orange
            [ "$(count_colour "$shot" "$left" "$top" "$width" "$height" 255,255,255)" -gt 20 ] ||
                fail "no text on \"$text\""
        else
            # Inside the focus rectangle, which is drawn 3 pixels in from the edge.
            [ "$(count_dark "$shot" $((left + 4)) $((top + 4)) $((width - 8)) $((height - 8)))" -gt 20 ] ||
                fail "no text on \"$text\""
        fi
        right=$((left + width))
    done
    [ "$right" -eq $((cx + cw - inset)) ] || fail "the row ends $((cx + cw - right)) pixels from the right edge, not $inset"
    # Border all round; background along the padding; the logo in its column.
    for edge in "$cx $cy $cw 1" "$cx $((cy + ch - 1)) $cw 1" "$cx $cy 1 $ch" "$((cx + cw - 1)) $cy 1 $ch"; do
        set -- $edge
        [ "$(count_colour "$shot" $edge $face)" -eq $(($3 * $4)) ] || fail "a gap in the border at $edge"
    done
    [ "$(count_colour "$shot" $((cx + 1)) $((cy + 5)) $((cw - 2)) 1 $background)" -eq $((cw - 2)) ] ||
        fail "the padding is not the panel's background"
    local logo_width=$((first_left - 12 - cx - inset)) logo_height=$((ch - 2 * inset))
    [ "$(count_dark "$shot" $((cx + inset)) $((cy + inset)) $logo_width $logo_height)" -gt 500 ] ||
        fail "no logo left of the buttons"
}

plain_row=("Hide Grid" "Change Grid Colour" "Screen: 1" "About" "Exit")
check_panel "${plain_row[@]}"
pass "five buttons left to right, 8 px apart in the bordered #3DC6F5 panel right of the logo; Exit orange"
/usr/bin/convert "$shot" -crop "$(frame_box Tavrix TavrixControls | awk '{ print $3 "x" $4 "+" $1 "+" $2 }')" \
    +repage "$TAVRIX_BUILD/e2e-control-window.png"
layout_shown=$(buttons)
width_shown=$cw
toggle_shown=$(button_box "Hide Grid" | awk '{ print $3 }')

# Hiding: no grid, the button says what it does now and the row follows its new width.
[ "$(grid_pixels)" -gt 10000 ] || fail "no grid before hiding it"
click_button "Hide Grid"
wait_until 10 '[ "$(grid_pixels)" -eq 0 ]' || fail "the grid is still on the screen after Hide Grid"
wait_until 5 '[ "$(button_text "Show")" = "Show Grid" ]' || fail "the button does not say Show Grid"
check_panel "Show Grid" "${plain_row[@]:1}"
toggle_hidden=$(button_box "Show Grid" | awk '{ print $3 }')
[ "$cw" -eq $((width_shown + toggle_hidden - toggle_shown)) ] ||
    fail "the window is $cw wide: the toggle grew by $((toggle_hidden - toggle_shown)), the window by $((cw - width_shown))"
[ "$(xdotool getwindowgeometry --shell "$(control_window)" | sed -n 's/^WIDTH=//p')" -eq "$cw" ] ||
    fail "the window on the screen is not $cw wide"
cmp -s "$app/config.json" "$config" || fail "hiding the grid changed config.json"
pass "Hide Grid hides the grid, reads Show Grid, the row and window resize by its width, nothing saved"

click_button "Show Grid"
wait_until 10 '[ "$(grid_pixels)" -gt 10000 ]' || fail "Show Grid did not bring the grid back"
wait_until 5 '[ "$(buttons)" = "$layout_shown" ]' || fail "the buttons are not back in their first places: $(buttons)"
cmp -s "$app/config.json" "$config" || fail "showing the grid changed config.json"
pass "Show Grid brings the grid back and the buttons back in their places, nothing saved"

# The colour dialog, found by its title. choose_colour R G B | cancel | keep
dialog_open() { xdotool search --name '^Choose grid colour$' 2>/dev/null; }
choose_colour() {
    click_button "Change Grid Colour"
    wait_until 10 "dialog_open >/dev/null" || fail "the colour dialog did not open"
    xdotool windowfocus --sync "$(dialog_open)"
    case $1 in
        cancel) xdotool key Escape ;;
        keep) xdotool key Return ;;
        *)  # "type" takes the rest of its command line as the text
            xdotool type "$1" && xdotool key Tab && xdotool type "$2" && xdotool key Tab &&
                xdotool type "$3" && xdotool key Return ;;
    esac
    wait_until 10 "! dialog_open >/dev/null" || fail "the colour dialog stayed open"
}

# grid_in R,G,B HEADER_R,G,B OLD_R,G,B...: lines in that colour, headers in the other, nothing
# left in the colours before.
grid_in() {
    wait_until 10 "screenshot $shot && [ \$(pixel $shot 274 600) = $1 ]" ||
        fail "the line at x=274 is $(pixel "$shot" 274 600), not $1"
    [ "$(pixel "$shot" 700 648)" = "$1" ] || fail "the line at y=648 is not $1"
    [ "$(count_colour "$shot" 400 2 24 36 "$2")" -gt 10 ] || fail "the column letter B is not in $2"
    local old
    for old in "${@:3}"; do
        [ "$(grid_pixels "$old")" -eq 0 ] || fail "pixels of the grid in $old left"
    done
}

choose_colour 18 52 86
wait_until 5 "expected_config '#123456' | cmp -s - '$app/config.json'" ||
    fail "config.json after choosing 18,52,86: $(cat "$app/config.json")"
cp "$app/config.json" "$config"
grid_in 18,52,86 237,203,169 $line
pass "choosing 18,52,86 in the dialog saves #123456 and draws the grid in it, headers inverted"

written=$(stat -c '%i %y' "$app/config.json")
choose_colour cancel
grid_in 18,52,86 237,203,169 $line
# A press of a button afterwards is handled after anything cancelling could have done.
click_button "Hide Grid"
wait_until 5 '[ "$(button_text "Show")" = "Show Grid" ]' || fail "Hide Grid did nothing after the dialog"
cmp -s "$app/config.json" "$config" && [ "$(stat -c '%i %y' "$app/config.json")" = "$written" ] ||
    fail "cancelling the dialog wrote config.json: $(cat "$app/config.json")"
pass "Escape in the dialog cancels: the colour stays, config.json is not written"

# With the grid hidden (from just now), a new colour is saved, and drawn once it is shown.
choose_colour 200 100 50
wait_until 5 "expected_config '#C86432' | cmp -s - '$app/config.json'" ||
    fail "config.json after choosing 200,100,50: $(cat "$app/config.json")"
[ "$(grid_pixels 200,100,50)" -eq 0 ] && [ "$(grid_pixels 18,52,86)" -eq 0 ] ||
    fail "a grid appeared while hidden"
click_button "Show Grid"
grid_in 200,100,50 55,155,205 18,52,86 $line
pass "a colour chosen while the grid is hidden is saved as #C86432 and drawn when it is shown"

# OK on the colour already chosen still writes the whole file: a hand-shortened one is
# replaced by all twelve settings.
printf '{"line_color": "#C86432"}' >"$app/config.json"
choose_colour keep
wait_until 5 "expected_config '#C86432' | cmp -s - '$app/config.json'" ||
    fail "OK on the current colour left config.json as: $(cat "$app/config.json")"
grid_in 200,100,50 55,155,205 18,52,86 $line
pass "OK on the preselected current colour writes all twelve settings again"

click_button "Exit"
wait_for_exit >/dev/null
for title in Tavrix "About Tavrix" "Choose grid colour"; do
    [ -z "$(xdotool search --name "^$title\$" 2>/dev/null)" ] || fail "a window \"$title\" stayed behind"
done
expected_config '#C86432' | cmp -s - "$app/config.json" || fail "Exit changed config.json"
pass "Exit ends the program, no window left, settings as they were"

finish
