#!/usr/bin/env bash
# The highlight on a 3840 x 2160 monitor, in every stipple: the program keeps running through
# twenty moves from cell to cell, and the last cell shows the stipple's share of highlight
# pixels over the program below, with nothing of the highlight left anywhere else. Under Wine
# a stippled highlight of this size once gave the overlay a shape the X server refused, and
# the program died at the first move.
source "$(dirname "$0")/lib.sh" "$@"

e2e_display 3840x2160   # cells of 548.57 x 216 pixels
backdrop=32,64,96
highlight=255,214,10
shot=$E2E_TMP/shot.png

# cell_box NAME: "LEFT TOP WIDTH HEIGHT" of the cell labelled NAME (B7: column B, row 7);
# column edges lie at the nearest pixel to multiples of 3840 / 7.
cell_box() {
    local column row left right
    column=$(($(printf %d "'${1:0:1}") - 65)) row=${1:1}
    left=$(((2 * column * 3840 + 7) / 14)) right=$(((2 * (column + 1) * 3840 + 7) / 14))
    echo $left $(((row - 1) * 216)) $((right - left)) 216
}

# cell_middle NAME: "X Y" of the cell's centre, where the pointer goes.
cell_middle() {
    set -- $(cell_box "$1")
    echo $(($1 + $3 / 2)) $(($2 + $4 / 2))
}

# painted_in NAME: whether a pixel of the cell's interior that every stipple paints (under Wine
# the stipples are whole rows with a period of 8, all painting the rows at multiples of 8)
# shows the highlight.
painted_in() {
    set -- $(cell_box "$1")
    [ "$(screen_pixel $(($1 + 47)) $((($2 + 60) / 8 * 8)))" = "$highlight" ]
}

# Through neighbours, across the screen and back, ending in D6; none under the control window.
PATH_CELLS=(D5 E5 E6 G10 G9 A10 B10 G2 F2 F3 A5 A6 C8 C7 F9 E9 B3 C3 G6 D6)
LAST=${PATH_CELLS[-1]}

# The stipples, each with how many rows of eight it paints under Wine.
STIPPLES=("gray12 1" "gray25 2" "gray50 4" "gray75 6" " 8")

start_backdrop 204060
xdotool mousemove $(cell_middle "$LAST")   # resting there as each program starts

for entry in "${STIPPLES[@]}"; do
    stipple=${entry% *} eighths=${entry##* }
    name=${stipple:-solid}
    app=$(new_app_folder)
    printf '{"highlight_opacity_stipple": "%s"}' "$stipple" >"$app/config.json"
    start_tavrix "$app"

    # The highlight shows once the program has seen the pointer move: small steps within the
    # resting cell until it has.
    wait_until 10 "xdotool mousemove_relative 1 0 && painted_in $LAST" ||
        fail "$name: no highlight after the pointer moved"
    for cell in "${PATH_CELLS[@]}"; do
        xdotool mousemove $(cell_middle "$cell")
        wait_until 10 "painted_in $cell" || fail "$name: no highlight in $cell ($(tavrix_running && echo running || echo ended))"
    done
    tavrix_running || fail "$name: the program ended"
    pass "$name: the program keeps running while the highlight moves through twenty cells"

    # Nothing of the highlight outside the last cell; its outline reaches 2 pixels beyond.
    read -r left top width height <<<"$(cell_box "$LAST")"
    around="$((left - 3)) $((top - 3)) $((width + 6)) $((height + 6))"
    wait_until 5 "screenshot $shot && [ \$(count_colour $shot $around $highlight) -eq \$(count_colour $shot 0 0 3840 2160 $highlight) ]" ||
        fail "$name: $(($(count_colour "$shot" 0 0 3840 2160 $highlight) - $(count_colour "$shot" $around $highlight))) highlight pixels outside $LAST"
    # The outline: all along each edge, short of the corners, highlight within 3 pixels of it.
    for band in "$((left + 10)) $((top - 3)) $((width - 20)) 7 $((width - 20))x1!" \
                "$((left + 10)) $((top + height - 3)) $((width - 20)) 7 $((width - 20))x1!" \
                "$((left - 3)) $((top + 10)) 7 $((height - 20)) 1x$((height - 20))!" \
                "$((left + width - 3)) $((top + 10)) 7 $((height - 20)) 1x$((height - 20))!"; do
        set -- $band
        gaps=$(/usr/bin/convert "$shot" -crop "${3}x${4}+${1}+${2}" +repage -fill black +opaque "#FFD60A" \
            -fill white -opaque "#FFD60A" -scale "$5" -threshold 0 -negate -precision 16 \
            -format '%[fx:int(mean*w*h+0.5)]' info:)
        [ "$gaps" -eq 0 ] || fail "$name: the outline of $LAST has $gaps gaps along the edge at $1,$2"
    done
    # Inside, away from the labels: 120 x 64 pixels, 8 periods of the rows.
    interior="$((left + 40)) $((top + 40)) 120 64"
    fill=$(count_colour "$shot" $interior $highlight)
    below=$(count_colour "$shot" $interior $backdrop)
    [ "$fill" -eq $((8 * eighths * 120)) ] && [ "$below" -eq $((7680 - fill)) ] ||
        fail "$name: $fill highlight and $below pixels of the program below of 7680 in $LAST, not $((8 * eighths * 120)) and $((7680 - 8 * eighths * 120))"
    # Rows: every column the same, so each row is painted whole or not at all.
    set -- $interior
    columns_differ=$(/usr/bin/convert "$shot" -crop "${3}x${4}+${1}+${2}" +repage \
        \( +clone -crop "1x${4}+0+0" +repage -sample "${3}x${4}!" \) -metric AE -compare \
        -format '%[distortion]' info:)
    [ "$columns_differ" = 0 ] || fail "$name: the rows of the stipple in $LAST are not whole: $columns_differ pixels differ"
    pass "$name: $LAST shows the outline and $eighths/8 of its pixels in highlight, in whole rows over the program below, and nothing of it shows elsewhere"

    activate "$(control_window)"
    xdotool key Escape
    wait_for_exit >/dev/null
done

finish
