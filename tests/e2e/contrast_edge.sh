#!/usr/bin/env bash
# The contrast edge as a person sees it, over another program's window: over a white page, a
# mid-grey one and one close to the lines' own colour, with the default colours and with dark
# lines (#1030A0), no pixel in the lines' or the headers' colour touches the page, and every
# other colour beside one of them (its edge) stands at 4.5:1 or more from it. At 1920 x 1080
# and 1366 x 768, at 1920 x 1080 with the desktop at 144 DPI (an edge of 2 pixels) and at
# 3840 x 2160. With `contrast_edge` false the lines touch the page, as they did without it.
# The screenshots land in the build folder.
source "$(dirname "$0")/lib.sh" "$@"

# A prefix of its own: the DPI is a setting of the prefix, which the other tests share.
TAVRIX_WINEPREFIX=${TAVRIX_WINEPREFIX:-$TAVRIX_BUILD/wine/prefix}-edge
shot=$E2E_TMP/shot.png
masks=$E2E_TMP/masks

# mask FILE OUT COLOUR...: OUT is white where FILE has one of the colours, black elsewhere.
mask() {
    local file=$1 out=$2 colour transparent=()
    shift 2
    for colour in "$@"; do transparent+=(-transparent "$colour"); done
    /usr/bin/convert "$file" -alpha off "${transparent[@]}" -alpha extract -negate "$out"
}

# white_pixels FILE: how many pixels of the mask are white.
white_pixels() { /usr/bin/convert "$1" -precision 16 -format '%[fx:int(mean*w*h+0.5)]' info:; }

# neighbour_colours SHOT MASK ELEMENTS: "COUNT R G B" of each colour that lies beside (across a
# corner too) a white pixel of MASK and is not one of ELEMENTS' white pixels, outside EXCLUDED.
neighbour_colours() {
    /usr/bin/convert "$2" -morphology Dilate Square:1 \( "$3" -negate \) -compose Multiply \
        -composite -fill black -draw "$EXCLUDED" "$masks-ring.png"
    /usr/bin/convert "$1" -alpha off "$masks-ring.png" -compose CopyOpacity -composite \
        -format %c histogram:info:- |
        sed -n 's/^ *\([0-9]*\): *(\([0-9]*\), *\([0-9]*\), *\([0-9]*\), *255).*/\1 \2 \3 \4/p'
}

# lowest_contrast R G B: the lowest WCAG contrast ratio between that colour and a "COUNT R G B"
# line of the input, with that colour: "RATIO R G B"; nothing for no input.
lowest_contrast() {
    awk -v r="$1" -v g="$2" -v b="$3" '
        function linear(c) { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4 }
        function luminance(r, g, b) { return 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b) }
        BEGIN { own = luminance(r, g, b); lowest = 100 }
        {
            other = luminance($2, $3, $4)
            ratio = (own > other ? own + 0.05 : other + 0.05) / (own > other ? other + 0.05 : own + 0.05)
            if (ratio < lowest) { lowest = ratio; colour = $2 " " $3 " " $4 }
        }
        END { if (NR) printf "%.2f %s\n", lowest, colour }'
}

# edge_colour R G B: "#000000" or "#FFFFFF", whichever stands out more from that colour.
edge_colour() {
    echo 0 0 0 | lowest_contrast "$@" | awk -v r="$1" -v g="$2" -v b="$3" '{ print ($1 >= 21 / $1) ? "#000000" : "#FFFFFF" }'
}

rgb_of() { printf '%d %d %d' "0x${1:1:2}" "0x${1:3:2}" "0x${1:5:2}"; }

# Where the first vertical inner line of a WIDTH-pixel grid lies: WIDTH / 7, halves to even.
first_line_x() { awk -v w="$1" 'BEGIN { x = w / 7; f = int(x); d = x - f; print (d > 0.5 || (d == 0.5 && f % 2)) ? f + 1 : f }'; }

# touching ELEMENT: how many pixels of the page lie beside a pixel of the ELEMENT's mask.
touching() {
    /usr/bin/convert "$masks-$1.png" -morphology Dilate Square:1 "$masks-page.png" \
        -compose Multiply -composite "$masks-touching.png"
    white_pixels "$masks-touching.png"
}

# over SIZE PAGE SETTINGS LINE HEADER NAME: the program on SETTINGS over a page of PAGE (all
# colours as #RRGGBB), its screenshot saved as NAME, checking that the grid is drawn; leaves
# the masks of the line, header and page pixels.
over() {
    local size=$1 page=$2 settings=$3 line=$4 header=$5 name=$6 width height app line_x
    width=${size%x*} height=${size#*x}
    start_backdrop "${page:1}"
    local backdrop=$!
    app=$(new_app_folder)
    printf '%s' "$settings" >"$app/config.json"
    xdotool mousemove $((width - 1)) $((height - 1))  # resting: no highlight
    start_tavrix "$app"
    line_x=$(first_line_x "$width")
    wait_until 10 "screenshot $shot && [ \"\$(pixel $shot $line_x $((height * 11 / 20)))\" = \"$(rgb_of "$line" | tr ' ' ,)\" ]" ||
        fail "$name: no line in $line at x $line_x (found $(pixel "$shot" "$line_x" $((height * 11 / 20))))"
    cp "$shot" "$TAVRIX_BUILD/e2e-contrast-edge-$name.png"
    # The control window and 3 pixels around it are no part of the grid.
    read -r bx by bw bh < <(frame_box Tavrix TavrixControls)
    EXCLUDED="rectangle $((bx - 3)),$((by - 3)) $((bx + bw + 2)),$((by + bh + 2))"
    mask "$shot" "$masks-line.png" "$line"
    mask "$shot" "$masks-header.png" "$header"
    mask "$shot" "$masks-elements.png" "$line" "$header"
    mask "$shot" "$masks-page.png" "$page"
    for m in line header elements; do
        /usr/bin/convert "$masks-$m.png" -fill black -draw "$EXCLUDED" "$masks-$m.png"
    done
    [ "$(white_pixels "$masks-line.png")" -gt $((width * 10)) ] || fail "$name: too few line pixels"
    [ "$(white_pixels "$masks-header.png")" -gt 500 ] || fail "$name: too few header pixels"
    activate "$(control_window)"
    xdotool key Escape
    wait_for_exit >/dev/null
    kill "$backdrop" 2>/dev/null || true
    wait "$backdrop" 2>/dev/null || true
}

# edged SIZE PAGE SETTINGS LINE HEADER NAME: over the page, no line or header pixel touches it
# and each one's neighbours that are neither stand at 4.5:1 or more from it. (Where the page
# has the colour of the element's edge, white around dark lines on a white page, the edge
# cannot be told from the page, and only the contrast can be judged.)
edged() {
    over "$@"
    local element colour lowest touches
    for element in line header; do
        colour=$4
        [ $element = header ] && colour=$5
        if [ "$(edge_colour $(rgb_of "$colour"))" != "$2" ]; then
            touches=$(touching $element)
            [ "$touches" -eq 0 ] || fail "$6: $touches pixels of the page touch a $element pixel"
        fi
        lowest=$(neighbour_colours "$shot" "$masks-$element.png" "$masks-elements.png" |
            lowest_contrast $(rgb_of "$colour"))
        [ -n "$lowest" ] || fail "$6: nothing beside the ${element}s"
        awk -v l="${lowest%% *}" 'BEGIN { exit !(l >= 4.5) }' ||
            fail "$6: beside a $element pixel ($colour) stands $lowest (ratio, R G B)"
    done
}

e2e_display 1920x1080
set_desktop_dpi 96
default='{}'
dark='{"line_color": "#1030A0"}'
for page in '#FFFFFF' '#808080' '#10F0A8'; do
    edged 1920x1080 "$page" "$default" '#00FF9C' '#FF0063' "1920x1080-default-over-${page:1}"
done
pass "default colours over white, mid grey and #10F0A8: each line and header pixel meets its edge"
for page in '#FFFFFF' '#808080' '#2040B0'; do
    edged 1920x1080 "$page" "$dark" '#1030A0' '#EFCF5F' "1920x1080-dark-over-${page:1}"
done
pass "dark lines over white, mid grey and #2040B0: each line and header pixel meets its edge"

over 1920x1080 '#FFFFFF' '{"contrast_edge": false}' '#00FF9C' '#FF0063' 1920x1080-no-edge
touches=$(touching elements)
[ "$touches" -gt 10000 ] || fail "without the edge only $touches page pixels touch the grid"
[ "$(count_colour "$shot" 0 0 1920 1080 0,0,0)" -eq 0 ] || fail "contrast_edge false draws an edge"
pass "with contrast_edge false the lines and names lie on the page as before"

stop_virtual_display
e2e_display 1366x768
edged 1366x768 '#FFFFFF' "$default" '#00FF9C' '#FF0063' 1366x768-default-over-FFFFFF
edged 1366x768 '#2040B0' "$dark" '#1030A0' '#EFCF5F' 1366x768-dark-over-2040B0
pass "at 1366 x 768 the same"

stop_virtual_display
e2e_display 1920x1080
set_desktop_dpi 144
edged 1920x1080 '#FFFFFF' "$default" '#00FF9C' '#FF0063' 1920x1080-144-dpi-default-over-FFFFFF
edged 1920x1080 '#808080' "$dark" '#1030A0' '#EFCF5F' 1920x1080-144-dpi-dark-over-808080
# The edge is 2 pixels wide: the dark line at x 273..274 has its white edge at 271..272 and 275..276.
[ "$(count_colour "$shot" 271 600 2 1 255,255,255)" -eq 2 ] &&
    [ "$(count_colour "$shot" 275 600 2 1 255,255,255)" -eq 2 ] &&
    [ "$(pixel "$shot" 277 600)" = 128,128,128 ] ||
    fail "at 144 DPI the line's edge is not 2 pixels: $(for x in 270 271 272 273 274 275 276 277; do printf '%s ' "$(pixel "$shot" $x 600)"; done)"
pass "at 144 DPI the same, with an edge of 2 pixels"

stop_virtual_display
e2e_display 3840x2160
set_desktop_dpi 96
edged 3840x2160 '#FFFFFF' "$default" '#00FF9C' '#FF0063' 3840x2160-default-over-FFFFFF
pass "at 3840 x 2160 the same"
finish
