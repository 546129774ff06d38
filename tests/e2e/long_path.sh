#!/usr/bin/env bash
# Started from a folder whose path is longer than 260 characters, the program reads its
# settings, shows its logo and saves a change there, and leaves no temporary file behind.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 1920x1080
deep=$E2E_TMP
while [ ${#deep} -lt 300 ]; do deep=$deep/a-folder-whose-name-is-long-enough-to-add-up-quickly; done
mkdir -p "$deep"
copy_program "$E2E_DIST" "$deep"
windows_path=Z:${deep//\//\\}\\tavrix.exe  # Wine's drive Z: is the root folder
[ ${#windows_path} -gt 300 ] || fail "the test folder's path is only ${#windows_path} characters"
printf '{"line_color": "#123456"}' >"$deep/config.json"
start_tavrix "$deep"

shot=$E2E_TMP/grid.png
wait_until 10 "screenshot $shot && [ \$(pixel $shot 274 600) = 18,52,86 ]" ||
    fail "the grid is not drawn in the colour of the settings: $(pixel "$shot" 274 600)"
pass "the settings are read from a folder of ${#windows_path} characters"

set -- $(client_box Tavrix TavrixControls)
[ "$(count_dark "$shot" $(($1 + 11)) $(($2 + 11)) 100 100)" -gt 500 ] || fail "no logo in the control window"
pass "the logo is shown"

click_button "Screen: 1"
wait_until 10 "grep -q monitor_index '$deep/config.json'" || fail "the Screen button's save did not land"
grep -q '"line_color": "#123456"' "$deep/config.json" || fail "the saved file lost the colour"
[ "$(ls -A "$deep" | tr '\n' ' ')" = "MagGlass100.png MagGlass400.png config.json favicon.ico tavrix.exe " ] ||
    fail "other files beside the program: $(ls -A "$deep")"
pass "a change is saved whole there, with no temporary file left"
cp "$shot" "$TAVRIX_BUILD/e2e-long-path.png"

click_button Exit
wait_for_exit >/dev/null
finish
