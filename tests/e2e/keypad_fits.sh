#!/usr/bin/env bash
# The keypad fits D4 as a watcher sees it on a common laptop (1366 x 768), a desktop monitor at
# 96 and 144 DPI and a 4K one at 144 DPI: with the pointer in D4, turning the keypad on with
# Ctrl+Alt+Shift+D changes nothing outside the cell and nothing of the cell's label "D 4", pixel
# for pixel, and each ninth's number stands clear of the lines, of the label and of the ninth's
# border. The fill is drawn in the background's own colour, so that only the keypad's lines and
# numbers differ. Screenshots of D4 and its neighbours, keypad on, land in the build folder.
source "$(dirname "$0")/lib.sh" "$@"

# A prefix of its own: the DPI is a setting of the prefix, which the other tests share.
TAVRIX_WINEPREFIX=${TAVRIX_WINEPREFIX:-$TAVRIX_BUILD/wine/prefix}-dpi
backdrop=204060
on=$E2E_TMP/on.png
off=$E2E_TMP/off.png

# fit_case WIDTH HEIGHT DPI EXPECTED: EXPECTED is the ninths whose numbers show.
fit_case() {
    local width=$1 height=$2 dpi=$3 expected=$4 app found cell label shot
    stop_virtual_display
    e2e_display "${width}x${height}"
    set_desktop_dpi "$dpi"
    start_backdrop $backdrop
    app=$(new_app_folder)
    printf '{"subcells": false, "highlight_fill": "#%s"}' $backdrop >"$app/config.json"
    start_tavrix "$app"
    # D4, and its box widened by the outline: "LEFT TOP WIDTH HEIGHT".
    read -r -a cell <<<"$(awk -v w="$width" -v h="$height" 'BEGIN {
        printf "%d %d %d %d\n", int(3 * w / 7) - 3, int(3 * h / 10) - 3, int(w / 7) + 8, int(h / 10) + 8 }')"
    # The Tavrix window keeps the keyboard throughout, so that the shortcut reaches the program
    # and nothing on the screen but the keypad changes between the two screenshots.
    activate "$(control_window)"
    xdotool mousemove $((cell[0] + 20)) $((cell[1] + cell[3] - 20))
    wait_until 10 "xdotool mousemove_relative 1 0 && screenshot $off &&
        [ \$(count_colour $off ${cell[*]} 255,214,10) -gt 100 ]" ||
        fail "${width}x${height} at $dpi DPI: D4 is not highlighted"
    screenshot "$off"
    xdotool key ctrl+alt+shift+d
    wait_until 10 "screenshot $on && ! same_pixels $on $off ${cell[*]}" ||
        fail "${width}x${height} at $dpi DPI: Ctrl+Alt+Shift+D did not show the keypad"
    wait_until 10 "grep -q '\"subcells\": true' '$app/config.json'" ||
        fail "${width}x${height} at $dpi DPI: the keypad on was not saved"
    screenshot "$on"

    # Outside the cell: every pixel as it was.
    /usr/bin/convert "$on" -fill black -draw "rectangle ${cell[0]},${cell[1]} $((cell[0] + cell[2])),$((cell[1] + cell[3]))" "$E2E_TMP/on-outside.png"
    /usr/bin/convert "$off" -fill black -draw "rectangle ${cell[0]},${cell[1]} $((cell[0] + cell[2])),$((cell[1] + cell[3]))" "$E2E_TMP/off-outside.png"
    same_pixels "$E2E_TMP/on-outside.png" "$E2E_TMP/off-outside.png" 0 0 "$width" "$height" ||
        fail "${width}x${height} at $dpi DPI: the keypad changed something outside D4"
    # The label: what the line colour paints inside D4 (clear of its edges) without the
    # keypad, widened by room for an edge around it, is the same with the keypad.
    label=$(colour_box "$off" $((cell[0] + 6)) $((cell[1] + 6)) $((cell[2] - 12)) $((cell[3] - 12)) 0,255,156)
    [ -n "$label" ] || fail "${width}x${height} at $dpi DPI: no label in D4"
    read -r -a label <<<"$label"
    local room=$((2 * ((dpi + 48) / 96)))
    same_pixels "$on" "$off" $((label[0] - room)) $((label[1] - room)) $((label[2] + 2 * room)) $((label[3] + 2 * room)) ||
        fail "${width}x${height} at $dpi DPI: the keypad is drawn over D4's label at ${label[*]}"
    pass "${width}x${height} at $dpi DPI: the keypad changes nothing outside D4, nor its label"

    found=$(keypad_numbers "$on" "$off" "$width" "$height" "$dpi")
    [ "$found" = "$expected" ] ||
        fail "${width}x${height} at $dpi DPI: numbers clear of everything in ninths $found, not $expected"
    pass "${width}x${height} at $dpi DPI: the numbers of ninths $found each stand clear of lines and label"

    shot=$TAVRIX_BUILD/e2e-keypad-${width}x${height}-$dpi-dpi.png
    /usr/bin/convert "$on" -crop "$((3 * cell[2]))x$((3 * cell[3]))+$((cell[0] - cell[2]))+$((cell[1] - cell[3]))" +repage -strip "$shot"
    activate "$(control_window)"
    xdotool key Escape
    wait_for_exit >/dev/null
}

fit_case 1366 768 96 123456789
fit_case 1920 1080 144 123456789
fit_case 1920 1080 96 123456789
fit_case 3840 2160 144 123456789
set_desktop_dpi 96
finish
