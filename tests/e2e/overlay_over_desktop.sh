#!/usr/bin/env bash
# The overlay over another program: that program shows through every transparent pixel, clicks
# go through to it (on painted pixels too), and the cell under the pointer is highlighted once
# the pointer has moved, following it from cell to cell and leaving nothing behind.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1400x1000   # cells of 200 x 100 pixels
backdrop=32,64,96
line=0,255,156
header=255,0,99
highlight=255,214,10
edge=0,0,0  # black stands out more than white from each of these colours
key=1,2,3

start_backdrop 204060
xdotool mousemove 1100 750   # resting on cell F8 before the program starts
app=$(new_app_folder)
start_tavrix "$app"
shot=$E2E_TMP/shot.png
# The first drawing comes after the program's first pointer sample (50 ms after start, the
# drawing at 100 ms) and is copied to the screen at once: the screenshot that shows it shows a
# highlight too if a resting pointer made one.
wait_until 10 "screenshot $shot && [ \$(pixel $shot 200 550) = $line ]" || fail "no grid drawn"

# Below the control window, every pixel is the other program, a line, a header, a label or
# their edge.
region="0 200 1400 800"
total=$((1400 * 800))
drawn=0
for colour in $backdrop $line $header $edge; do
    drawn=$((drawn + $(count_colour "$shot" $region $colour)))
done
[ "$drawn" -eq "$total" ] || fail "$((total - drawn)) pixels are neither the program below nor the grid"
[ "$(count_colour "$shot" 0 0 1400 1000 $key)" -eq 0 ] || fail "the transparent colour is visible"
pass "the program below shows through every pixel the grid does not paint"

[ "$(count_colour "$shot" 0 0 1400 1000 $highlight)" -eq 0 ] || fail "a resting pointer highlights a cell"
pass "a pointer resting on the overlay since the start highlights nothing"

# cell_has_highlight LEFT TOP: highlight pixels in the cell at that corner, and none elsewhere.
expect_highlight_only_in() {
    local left=$1 top=$2 inside all
    wait_until 5 "screenshot $shot && [ \$(count_colour $shot $((left - 2)) $((top - 2)) 204 104 $highlight) -gt 0 ]" ||
        fail "no highlight in the cell at $left,$top"
    inside=$(count_colour "$shot" $((left - 2)) $((top - 2)) 204 104 $highlight)
    all=$(count_colour "$shot" 0 0 1400 1000 $highlight)
    [ "$inside" -eq "$all" ] || fail "$((all - inside)) highlight pixels outside the cell at $left,$top"
    # Inside the outline, away from the labels, a quarter of the pixels carry the fill and the
    # program below shows through the rest.
    local fill below
    fill=$(count_colour "$shot" $((left + 20)) $((top + 20)) 80 40 $highlight)
    below=$(count_colour "$shot" $((left + 20)) $((top + 20)) 80 40 $backdrop)
    [ "$fill" -eq 800 ] && [ "$below" -eq 2400 ] ||
        fail "the stipple at $left,$top: $fill fill and $below program pixels of 3200"
}

xdotool mousemove 700 350   # into D4
expect_highlight_only_in 600 300
pass "moving the pointer into D4 highlights D4, with the gray25 stipple, and only D4"

xdotool mousemove 250 650   # into B7
expect_highlight_only_in 200 600
pass "moving on to B7 moves the highlight there"

xdotool mousemove 1399 999  # the last pixel belongs to G10
expect_highlight_only_in 1200 900
pass "the last pixel column and row belong to G10"

# A long way of highlight moves, ending in C6, leaves the screen exactly as a fresh start of the
# program shows it after the pointer has moved into C6: a move repaints the two cells it
# changes and nothing is left of the cells it passed through.
cell_corner() {  # NAME: "LEFT TOP" of the cell labelled NAME (B7: column B, row 7)
    echo $((($(printf %d "'${1:0:1}") - 65) * 200)) $(((${1:1} - 1) * 100))
}
painted_in() {  # NAME: a pixel of a painted row of the stipple, clear of the labels, shows the highlight
    set -- $(cell_corner "$1")
    [ "$(screen_pixel $(($1 + 40)) $((($2 + 32) / 8 * 8)))" = "$highlight" ]
}
for cell in F10 E10 E9 D9 D8 C8 B8 A8 A7 A6 B6 G3 G4 F4 E4 E3 D3 C3 B3 A3 A10 G5 F5 F6 E6 D6 D7 C7 B7 C6; do
    set -- $(cell_corner "$cell")
    xdotool mousemove $(($1 + 100)) $(($2 + 50))
    wait_until 5 "painted_in $cell" || fail "no highlight in $cell"
done
expect_highlight_only_in 400 500
after_moves=$E2E_TMP/after-moves.png
cp "$shot" "$after_moves"

activate "$(control_window)"
xdotool key Escape
wait_for_exit >/dev/null
start_tavrix "$app"
wait_until 10 "screenshot $shot && [ \$(pixel $shot 200 550) = $line ]" || fail "no grid drawn after the new start"
# Small steps within C6 until the program has seen the pointer move.
wait_until 10 "xdotool mousemove_relative 1 0 && painted_in C6" || fail "no highlight in C6 after the new start"
expect_highlight_only_in 400 500
differing=$(/usr/bin/compare -metric AE "$after_moves" "$shot" null: 2>&1) || true
if [ "$differing" != 0 ]; then
    cp "$after_moves" "$TAVRIX_BUILD/e2e-overlay-after-moves.png"
    cp "$shot" "$TAVRIX_BUILD/e2e-overlay-fresh.png"
    fail "after thirty moves, $differing pixels differ from a fresh start's (build/e2e-overlay-after-moves.png, build/e2e-overlay-fresh.png)"
fi
pass "thirty moves ending in C6 leave the screen as a fresh start shows it with C6 highlighted"

# Clicks on a transparent pixel, on a grid line and on a cell label reach the program below.
: >"$E2E_TMP/clicks.log"
for point in "700 350" "600 550" "1180 480"; do
    xdotool mousemove $point click 1
    sleep 0.2
done
wait_until 5 "[ \$(wc -l <$E2E_TMP/clicks.log) -ge 3 ]" || fail "clicks did not reach the program below: $(cat "$E2E_TMP/clicks.log")"
[ "$(tr -d "\r" <"$E2E_TMP/clicks.log")" = $'click 700 350\nclick 600 550\nclick 1180 480' ] ||
    fail "clicks arrived as: $(cat "$E2E_TMP/clicks.log")"
tavrix_running || fail "the program ended"
pass "clicks on the overlay, painted pixels included, reach the program below"

cp "$shot" "$TAVRIX_BUILD/e2e-overlay.png"
finish
