#!/usr/bin/env bash
# First start in an empty folder: config.json appears with exactly the defaults, and the grid
# is drawn where it belongs on a 1920 x 1080 screen, over a desktop that shows through.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
# Started through a symbolic link in another folder: the settings belong beside the real
# executable, not beside the link or in the working directory.
app=$(new_app_folder)
mkdir "$E2E_TMP/shortcuts"
ln -s "$app/tavrix.exe" "$E2E_TMP/shortcuts/tavrix.exe"
start_tavrix "$app" "$E2E_TMP/shortcuts/tavrix.exe"

wait_until 10 "[ -f '$app/config.json' ]" || fail "config.json was not created beside tavrix.exe"
cmp -s "$app/config.json" "$E2E_FIXTURES/default-config.json" || fail "config.json differs from the defaults"
[ -z "$(find "$E2E_TMP" -maxdepth 2 -name config.json ! -path "$app/*")" ] || fail "config.json written elsewhere too"
pass "config.json appears beside the real tavrix.exe with the twelve defaults in their exact text form"

shot=$E2E_TMP/grid.png
wait_until 10 "screenshot $shot && [ \$(pixel $shot 274 600) = 0,255,156 ]" || fail "no grid line at x=274"

line=0,255,156
for x in 0 274 549 823 1097 1371 1646 1919; do
    [ "$(pixel "$shot" "$x" 600)" = "$line" ] || fail "vertical line missing at x=$x: $(pixel "$shot" "$x" 600)"
done
for y in 0 108 216 324 432 540 648 756 864 972 1079; do
    [ "$(pixel "$shot" 700 "$y")" = "$line" ] || fail "horizontal line missing at y=$y"
done
for x in 276 600 1500; do
    [ "$(pixel "$shot" "$x" 600)" = "0,0,0" ] || fail "the desktop does not show through at x=$x"
done
pass "lines at x = 0, 274, 549, 823, 1097, 1371, 1646, 1920 and every 108 pixels down"

# Column letters in the header colour along the top edge; row numbers along the left edge;
# cell labels in the line colour in each cell's bottom-right corner.
header=255,0,99
[ "$(count_colour "$shot" 400 2 24 36 "$header")" -gt 10 ] || fail "no column letter B"
# row 7 is centred at y = 702
[ "$(count_colour "$shot" 14 686 40 34 "$header")" -gt 10 ] || fail "no row number 7"
[ "$(count_colour "$shot" 1846 1040 64 34 "$line")" -gt 20 ] || fail "no cell label G10"
[ "$(count_colour "$shot" 0 0 1920 1080 "$header")" -gt 500 ] || fail "too few header pixels"
pass "headers in the inverse colour and cell labels in the line colour"
cp "$shot" "$TAVRIX_BUILD/e2e-first-start.png"

finish
