#!/usr/bin/env bash
# The Tavrix and About windows with the desktop at 96, 144 and 192 DPI: each is its 96-DPI self
# scaled as a whole. At 192 DPI both are about twice as wide and twice as tall (the control
# window exactly twice as tall: the logo is its tallest part), their borders two pixels wide,
# the About window opens twice as far from the control window, and its texts keep the lines
# they have at 96 DPI. Screenshots of both windows at each DPI land in the build folder.
source "$(dirname "$0")/lib.sh" "$@"

# A prefix of its own: the DPI is a setting of the prefix, which the other tests share.
TAVRIX_WINEPREFIX=${TAVRIX_WINEPREFIX:-$TAVRIX_BUILD/wine/prefix}-dpi
e2e_display 2560x1440
border=229,231,235
background=61,198,245
shot=$E2E_TMP/shot.png

# The window line's client size and frame corner of TITLE CLASS: "W H FRAME_LEFT FRAME_TOP".
window_sizes() { window_line "$1" "$2" | awk '{ print $4, $5, $7, $8 }'; }

# The Static controls of the About window: one "LEFT TOP WIDTH HEIGHT" line each, X root.
labels() {
    window_info "About Tavrix" |
        awk -v dx="$E2E_ORIGIN_X" -v dy="$E2E_ORIGIN_Y" '$1 == "child" && $2 == "Static" { print $3 + dx, $4 + dy, $5, $6 }'
}

# text_lines FILE L T W H: the widths of the lines of dark text in that region, top to bottom,
# one a line: each run of rows holding dark pixels is a line, its width that of its dark part.
# Darker than half way counts as dark: the background stays light, the thin strokes of
# ascenders and descenders count, and lines stay apart by a row or more.
text_lines() {
    local file=$1 left=$2 top=$3 width=$4 height=$5
    /usr/bin/convert "$file" -crop "${width}x${height}+${left}+${top}" +repage -colorspace Gray \
        -threshold 50% -negate -scale "1x${height}!" -depth 8 gray:- | od -An -v -tu1 -w1 |
        awk '$1 > 0 && !inside { start = NR - 1; inside = 1 }
             $1 == 0 && inside { print start, NR - 1 - start; inside = 0 }
             END { if (inside) print start, NR - start }' |
        while read -r line_top line_height; do
            /usr/bin/convert "$file" -crop "${width}x${line_height}+${left}+$((top + line_top))" +repage \
                -colorspace Gray -threshold 50% -negate -trim -format '%w\n' info:
        done
}

declare -A control about lines credit_lines
for dpi in 96 144 192; do
    set_desktop_dpi "$dpi"
    app=$(new_app_folder)
    start_tavrix "$app"
    wait_until 10 "[ -n \"\$(window_line Tavrix TavrixControls)\" ]" || fail "no control window at $dpi DPI"
    read -r cx cy cw ch < <(client_box Tavrix TavrixControls)
    control[$dpi]="$cw $ch"
    # The panel's border: as wide as 1 pixel at 96 DPI is at this DPI (MulDiv rounds 1.5 up).
    width=$(((dpi + 48) / 96))
    wait_until 10 "screenshot $shot && [ \$(count_colour $shot $cx $cy $cw $width $border) -eq $((cw * width)) ]" ||
        fail "the control window's border at $dpi DPI is not $width pixels of $border"
    [ "$(count_colour "$shot" "$cx" $((cy + width)) "$cw" 1 $border)" -lt "$cw" ] ||
        fail "the control window's border at $dpi DPI is wider than $width pixels"
    [ "$(count_colour "$shot" $((cx + width)) $((cy + width + 2)) $((cw - 2 * width)) 1 $background)" -eq $((cw - 2 * width)) ] ||
        fail "the control window's padding at $dpi DPI is not $background"
    /usr/bin/convert "$shot" -crop "$(frame_box Tavrix TavrixControls | awk '{ print $3 "x" $4 "+" $1 "+" $2 }')" \
        +repage "$TAVRIX_BUILD/e2e-control-window-$dpi-dpi.png"

    click_button About
    wait_until 10 "[ -n \"\$(window_line 'About Tavrix' TavrixAbout)\" ]" || fail "About did not open at $dpi DPI"
    read -r ax ay aw ah < <(client_box "About Tavrix" TavrixAbout)
    read -r _ _ frame_x frame_y < <(window_sizes "About Tavrix" TavrixAbout)
    about[$dpi]="$aw $ah"
    offset_x=$((frame_x + E2E_ORIGIN_X - cx)) offset_y=$((frame_y + E2E_ORIGIN_Y - cy))
    [ "$offset_x $offset_y" = "$(((20 * dpi + 48) / 96)) $(((60 * dpi + 48) / 96))" ] ||
        fail "About opens $offset_x,$offset_y from the control window's client corner at $dpi DPI"
    mapfile -t label_boxes < <(labels)
    [ ${#label_boxes[@]} -eq 2 ] || fail "About shows ${#label_boxes[@]} texts at $dpi DPI"
    wait_until 10 "screenshot $shot && [ \$(count_colour $shot $ax $ay $aw 1 $border) -eq $aw ]" ||
        fail "About's border is not drawn at $dpi DPI"
    lines[$dpi]=$(text_lines "$shot" ${label_boxes[0]} | paste -sd' ')
    credit_lines[$dpi]=$(text_lines "$shot" ${label_boxes[1]} | paste -sd' ')
    /usr/bin/convert "$shot" -crop "$(frame_box "About Tavrix" TavrixAbout | awk '{ print $3 "x" $4 "+" $1 "+" $2 }')" \
        +repage "$TAVRIX_BUILD/e2e-about-$dpi-dpi.png"
    echo "at $dpi DPI: control window client ${control[$dpi]}, About client ${about[$dpi]};" \
        "the description's lines ${lines[$dpi]}, the credit's ${credit_lines[$dpi]} pixels wide"

    click_button Close "About Tavrix"
    wait_until 10 '[ -z "$(window_line "About Tavrix" TavrixAbout)" ]' || fail "About did not close at $dpi DPI"
    click_button Exit
    wait_for_exit >/dev/null
done
set_desktop_dpi 96

# ratio_within A B LOW HIGH: whether B / A lies between LOW and HIGH percent.
ratio_within() { [ $((100 * $2)) -ge $(($1 * $3)) ] && [ $((100 * $2)) -le $(($1 * $4)) ]; }

# A DPI's sizes against 96 DPI's, in both directions, within LOW..HIGH percent: fonts of
# another size are not exactly as much wider, so a text-wide window follows them a little.
#   scaled_as_a_whole WHAT 96_SIZE SIZE LOW HIGH
scaled_as_a_whole() {
    local base=($2) size=($3)
    ratio_within "${base[0]}" "${size[0]}" "$4" "$5" && ratio_within "${base[1]}" "${size[1]}" "$4" "$5" ||
        fail "$1 is ${size[0]} x ${size[1]}, against ${base[0]} x ${base[1]} at 96 DPI"
}
scaled_as_a_whole "the control window at 144 DPI" "${control[96]}" "${control[144]}" 145 160
scaled_as_a_whole "the control window at 192 DPI" "${control[96]}" "${control[192]}" 195 215
scaled_as_a_whole "About at 144 DPI" "${about[96]}" "${about[144]}" 145 160
scaled_as_a_whole "About at 192 DPI" "${about[96]}" "${about[192]}" 195 215
base=(${control[96]}) doubled=(${control[192]})
[ "${doubled[1]}" -eq $((2 * base[1])) ] ||
    fail "the control window is ${doubled[1]} high at 192 DPI, not twice its ${base[1]} at 96 DPI"
pass "at 144 and 192 DPI both windows are their 96-DPI selves scaled as a whole:" \
    "control window ${control[96]} / ${control[144]} / ${control[192]}, About ${about[96]} / ${about[144]} / ${about[192]}"

# The same lines at every DPI: as many, each as much wider as the rest (a word that moved to
# another line would make its two lines differ from the others by its width).
same_lines() {  # WHAT 96_WIDTHS WIDTHS
    local base=($2) scaled=($3) i lowest=1000000 highest=0 ratio
    [ ${#base[@]} -gt 1 ] && [ ${#scaled[@]} -eq ${#base[@]} ] ||
        fail "$1 has ${#scaled[@]} lines ($3), ${#base[@]} at 96 DPI ($2)"
    for i in "${!base[@]}"; do
        ratio=$((1000 * scaled[i] / base[i]))
        [ $ratio -lt $lowest ] && lowest=$ratio
        [ $ratio -gt $highest ] && highest=$ratio
    done
    [ $((highest - lowest)) -le $((lowest / 20)) ] ||
        fail "$1's lines ($3) are not those of 96 DPI ($2) scaled alike"
}
for dpi in 144 192; do
    same_lines "the description at $dpi DPI" "${lines[96]}" "${lines[$dpi]}"
    same_lines "the credit line at $dpi DPI" "${credit_lines[96]}" "${credit_lines[$dpi]}"
done
pass "About's texts break where they break at 96 DPI: description lines ${lines[96]} / ${lines[192]}" \
    "pixels wide at 96 / 192 DPI"

finish
