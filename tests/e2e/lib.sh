# Helpers of the end-to-end tests: each test script sources this with the folder of the built
# program as its first argument, gets its own virtual display, and drives the real tavrix.exe
# as a person would.
# shellcheck shell=bash
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../script/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../report.sh"

E2E_DIST=${1:?usage: $0 DIST_FOLDER}
E2E_FIXTURES=$(cd "$(dirname "${BASH_SOURCE[0]}")/fixtures" && pwd)
E2E_TMP=$(mktemp -d)

cleanup() {
    stop_virtual_display
    rm -rf "$E2E_TMP"
}

# A fresh virtual display (arguments as for start_virtual_display) with the program's Wine
# prefix on it.
e2e_display() {
    trap cleanup EXIT
    start_virtual_display "$@"
    # Windows puts the primary monitor's corner at 0,0: its X root position is what to add.
    local primary=${2:-0x0+0+0}
    E2E_ORIGIN_X=${primary#*+} E2E_ORIGIN_Y=${primary##*+}
    E2E_ORIGIN_X=${E2E_ORIGIN_X%+*}
    use_wine_prefix
    wineserver -k 2>/dev/null || true  # a server started on another display must not be reused
}

# set_desktop_dpi DPI: the desktop's DPI from the next start of the prefix's server on, which is
# when Wine reads it; the prefix should be one of the test's own, as the other tests share theirs.
set_desktop_dpi() {
    wineserver -k 2>/dev/null || true
    wineserver -w
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
    wineserver -k 2>/dev/null || true
    wineserver -w
}

# A new folder holding the program as a user unpacks it; prints its path.
new_app_folder() {
    local folder
    folder=$(mktemp -d "$E2E_TMP/app.XXXX")
    copy_program "$E2E_DIST" "$folder"
    echo "$folder"
}

# Starts FOLDER/tavrix.exe (or the program at PATH) from another working directory, as a
# shortcut would, and waits until both its windows are mapped.
#   start_tavrix FOLDER [PATH]
start_tavrix() {
    local folder=$1 program=${2:-$1/tavrix.exe}
    (cd "$E2E_TMP" && exec wine "$program" >"$E2E_TMP/wine.log" 2>&1) &
    TAVRIX_PID=$!
    wait_for_tavrix_windows 20 || fail "tavrix.exe did not show its two windows"
}

tavrix_running() { kill -0 "$TAVRIX_PID" 2>/dev/null; }

screenshot() { import -window root "$1"; }

# What test-tools/window_info.exe sees of the visible windows titled TITLE: one line
#   window CLASS client L T W H frame L T W H enabled=0|1 topmost=0|1
# per window, then a line "child CLASS L T W H TEXT" per control, in Windows coordinates.
# Prints nothing when there is no such window.
window_info() {
    { wine "$E2E_DIST/../test-tools/window_info.exe" "$1" 2>/dev/null || true; } | tr -d '\r'
}

# The "window" line of the window of CLASS titled TITLE, without the leading "window CLASS".
#   window_line TITLE CLASS
window_line() {
    window_info "$1" | awk -v class="$2" '$1 == "window" && $2 == class { $1 = $2 = ""; print substr($0, 3) }'
}

# client_box / frame_box TITLE CLASS: "LEFT TOP WIDTH HEIGHT" in X root coordinates.
client_box() { window_line "$1" "$2" | to_root_coordinates 2; }
frame_box() { window_line "$1" "$2" | to_root_coordinates 7; }
to_root_coordinates() {  # FIELD: that field and the next three, as L T W H, moved into X root
    awk -v f="$1" -v dx="$E2E_ORIGIN_X" -v dy="$E2E_ORIGIN_Y" '{ print $f + dx, $(f + 1) + dy, $(f + 2), $(f + 3) }'
}

# The buttons of the windows titled TITLE (default: the control window), left to right as
# listed, one "LEFT TOP WIDTH HEIGHT TEXT" line each in X root coordinates.
buttons() {
    window_info "${1:-Tavrix}" | awk -v dx="$E2E_ORIGIN_X" -v dy="$E2E_ORIGIN_Y" '
        $1 == "child" && $2 == "Button" {
            text = $0
            for (i = 0; i < 6; i++) sub(/^[^ ]+ /, "", text)
            print $3 + dx, $4 + dy, $5, $6, text
        }'
}

# button_box TEXT [TITLE]: "LEFT TOP WIDTH HEIGHT" of the button reading TEXT; false if none.
button_box() {
    buttons "${2:-Tavrix}" | awk -v text="$1" '
        { t = $0; for (i = 0; i < 4; i++) sub(/^[^ ]+ /, "", t) }
        t == text { print $1, $2, $3, $4; found = 1; exit }
        END { exit !found }'
}

# button_text PREFIX [TITLE]: the text of the first button whose text starts with PREFIX.
button_text() {
    buttons "${2:-Tavrix}" | awk -v prefix="$1" '
        { t = $0; for (i = 0; i < 4; i++) sub(/^[^ ]+ /, "", t) }
        index(t, prefix) == 1 { print t; exit }'
}

# click_button TEXT [TITLE]: clicks the middle of the button reading TEXT, as a person would,
# waiting a little for it as a person would.
click_button() {
    local box
    wait_until 5 "box=\$(button_box $(printf '%q ' "$@"))" ||
        fail "no button \"$1\" in the window \"${2:-Tavrix}\", only: $(buttons "${2:-Tavrix}" | cut -d' ' -f5- | paste -sd'|')"
    set -- $box
    xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1
}

# rest_on_button TEXT SHOT: rests the pointer on the button reading TEXT until its tooltip, the
# white box that appears below the button, is up in a screenshot (kept in SHOT); prints the
# tooltip's width and height, and leaves the pointer there.
rest_on_button() {
    local x y w h size
    read -r x y w h < <(button_box "$1")
    xdotool mousemove $((x + w / 2)) $((y + h / 2)) sleep 0.1 mousemove $((x + w / 2 + 1)) $((y + h / 2))
    tooltip_size() {  # SHOT
        /usr/bin/convert "$1" -crop "900x60+$x+$((y + h))" +repage -fill black +opaque white \
            -trim -format '%w %h' info: 2>/dev/null
    }
    wait_until 10 "screenshot '$2' && size=\$(tooltip_size '$2') && [ \"\${size%% *}\" -gt 50 ]" ||
        fail "no tooltip below \"$1\""
    echo "$size"
}

# activate WINDOW: gives the X window WINDOW the focus, as a click on its title would, and waits
# until it has it. xdotool's own --sync stops waiting, and a key pressed next goes nowhere, when
# for a moment no window is active, as while the focus moves.
activate() {
    local attempt
    for attempt in 1 2 3; do
        xdotool windowactivate "$1" 2>/dev/null || true
        wait_until 2 "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = '$1' ]" && return 0
    done
    fail "the window $1 did not take the focus"
}

# pixel FILE X Y: the colour there as "R,G,B" in decimal.
pixel() {
    /usr/bin/convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# screen_pixel X Y: the colour on the screen there as "R,G,B", cheaper than a screenshot.
screen_pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 rgb:- | od -An -tu1 | awk '{ print $1 "," $2 "," $3 }'
}

# count_colour FILE X Y WIDTH HEIGHT R,G,B: how many pixels of that region have that colour.
count_colour() {
    local hex
    hex=$(printf '#%02X%02X%02X' ${6//,/ })
    # The colour made transparent, the rest opaque: black counts as any other.
    /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -alpha off -transparent "$hex" \
        -alpha extract -negate -precision 16 -format '%[fx:int(mean*w*h+0.5)]' info:
}

# count_dark FILE X Y WIDTH HEIGHT: how many pixels of that region are dark (text drawn in
# #0F172A, anti-aliased in whichever font Wine substitutes).
count_dark() {
    /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -colorspace Gray -threshold 30% -negate \
        -precision 16 -format '%[fx:int(mean*w*h+0.5)]' info:
}

# white_box FILE X Y: "LEFT TOP WIDTH HEIGHT" of the white pixels of a black and white FILE
# cut out of the screen at X, Y, in the screen; nothing when there are none.
white_box() {
    local box
    [ "$(/usr/bin/convert "$1" -format '%[fx:maxima]' info:)" != 0 ] || return 0
    box=$(/usr/bin/convert "$1" -bordercolor black -border 1 -format '%@' info:)
    [[ $box =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || fail "no box in \"$box\""
    echo $(($2 + BASH_REMATCH[3] - 1)) $(($3 + BASH_REMATCH[4] - 1)) "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}"
}

# changed_box BEFORE AFTER X Y WIDTH HEIGHT: "LEFT TOP WIDTH HEIGHT" (in the screen) of the
# pixels of that region that differ between two screenshots; nothing when none do.
changed_box() {
    /usr/bin/convert "$1" "$2" -crop "${5}x${6}+${3}+${4}" +repage -compose difference -composite \
        -colorspace gray -threshold 0 "$E2E_TMP/changed.png"
    white_box "$E2E_TMP/changed.png" "$3" "$4"
}

# colour_box FILE X Y WIDTH HEIGHT R,G,B: "LEFT TOP WIDTH HEIGHT" (in the screen) of the
# pixels of that region that have that colour; nothing when none do.
colour_box() {
    local hex
    hex=$(printf '#%02X%02X%02X' ${6//,/ })
    /usr/bin/convert "$1" -crop "${4}x${5}+${2}+${3}" +repage -fill black +opaque "$hex" \
        -fill white -opaque "$hex" "$E2E_TMP/coloured.png"
    white_box "$E2E_TMP/coloured.png" "$2" "$3"
}

# same_pixels A B X Y WIDTH HEIGHT: whether two screenshots agree in every pixel of that region.
same_pixels() {
    /usr/bin/convert "$1" -crop "${5}x${6}+${3}+${4}" +repage "$E2E_TMP/same-a.png"
    /usr/bin/convert "$2" -crop "${5}x${6}+${3}+${4}" +repage "$E2E_TMP/same-b.png"
    [ "$(/usr/bin/compare -metric AE "$E2E_TMP/same-a.png" "$E2E_TMP/same-b.png" null: 2>&1)" = 0 ]
}

# keypad_numbers ON OFF WIDTH HEIGHT DPI: judges from two screenshots of a WIDTH x HEIGHT
# monitor, D4 highlighted with its keypad on (ON) and off (OFF) and the fill drawn in the
# background's colour, each ninth's number as a watcher would: what the keypad adds inside a
# ninth (in from its thirds past the inner lines and their contrast edges, 1 pixel at 96 DPI and
# in proportion above) keeps off that area's border, and within two edges of it on every side
# nothing else is drawn in the line or the outline colour: no line, no label. Prints the
# numbers' ninths found, "123456789" when all are there.
keypad_numbers() {
    local on=$1 off=$2 width=$3 height=$4 dpi=$5 n found="" edge gap x0 y0 x1 y1 box left top w h
    edge=$(((dpi + 48) / 96)) gap=$((2 * edge))
    for n in 1 2 3 4 5 6 7 8 9; do
        read -r x0 y0 x1 y1 <<<"$(awk -v w="$width" -v h="$height" -v n=$n -v e="$edge" 'BEGIN {
            c = (n - 1) % 3; r = int((n - 1) / 3)
            left = 3 * w / 7 + c * w / 21; top = 3 * h / 10 + r * h / 30
            printf "%d %d %d %d\n", int(left) + 2 + e, int(top) + 2 + e, int(left + w / 21) - 1 - e, int(top + h / 30) - 1 - e }')"
        box=$(changed_box "$off" "$on" "$x0" "$y0" $((x1 - x0)) $((y1 - y0)))
        [ -n "$box" ] || continue
        read -r left top w h <<<"$box"
        [ "$left" -gt "$x0" ] && [ "$top" -gt "$y0" ] && [ $((left + w)) -lt "$x1" ] && [ $((top + h)) -lt "$y1" ] ||
            fail "number $n at $box reaches the border of its ninth ($x0 $y0 to $x1 $y1)"
        local around="$((w + 2 * gap)) $((h + 2 * gap))"
        [ "$(count_colour "$on" $((left - gap)) $((top - gap)) $around 0,255,156)" = \
            "$(count_colour "$on" "$left" "$top" "$w" "$h" 0,255,156)" ] &&
            [ "$(count_colour "$on" $((left - gap)) $((top - gap)) $around 255,214,10)" = 0 ] ||
            fail "something is drawn within $gap pixels of number $n at $box"
        found+=$n
    done
    echo "$found"
}

# wait_for_grid SECONDS X Y: until the screen shows a grid line (the default line colour) at X, Y,
# as after the program's first drawing: it is then past its start-up and handling events.
wait_for_grid() { wait_until "$1" "[ \"\$(screen_pixel $2 $3)\" = 0,255,156 ]"; }

# Waits for the program to end; prints how long that took in milliseconds.
wait_for_exit() {
    local started
    started=$(now_ms)
    wait_until "${1:-10}" "! tavrix_running" || fail "tavrix.exe did not end"
    echo $(($(now_ms) - started))
}

# Starts another program under the overlay: a window over the primary monitor filled with
# RRGGBB, which logs the clicks it receives to $E2E_TMP/clicks.log.
start_backdrop() {
    : >"$E2E_TMP/clicks.log"
    wine "$E2E_DIST/../test-tools/test_backdrop.exe" "$1" "$(winepath -w "$E2E_TMP/clicks.log")" \
        >/dev/null 2>&1 &
    wait_until 20 "xdotool search --onlyvisible --name '^Backdrop\$' >/dev/null 2>&1" ||
        fail "the backdrop program did not start"
}
