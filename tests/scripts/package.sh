#!/usr/bin/env bash
# The download: script/package run here and in a copy of this work tree in another folder, at
# another time, with another umask and time zone, gives the same bytes; the zip read back holds
# exactly the program as built, its read-me and its resource files; a work tree with changes
# is named -dirty; a failed build makes no zip.
#   package.sh VERSION
source "$(dirname "$0")/lib.sh"

version=${1:?usage: $0 VERSION}
tmp=$TEST_TMP
is_dirty() { [ -n "$(git -C "$1" status --porcelain)" ]; }

# package TREE: runs TREE/script/package, its output in $tmp/output; prints the zip's path.
package() {
    "$1/script/package" >"$tmp/output" 2>&1 || { cat "$tmp/output" >&2; fail "script/package failed in $1"; }
    tail -n 1 "$tmp/output"
}

zip=$(package "$TAVRIX_ROOT")
dirty=
is_dirty "$TAVRIX_ROOT" && dirty=-dirty
[ "$zip" = "$TAVRIX_BUILD/package/tavrix-$version$dirty-windows-x64.zip" ] && [ -f "$zip" ] ||
    fail "last line is not the zip: $zip"
if grep -q "not a release" "$tmp/output"; then [ -n "$dirty" ]; else [ -z "$dirty" ]; fi ||
    fail "the output does not tell a ${dirty:+changed}${dirty:-clean} tree as it is"
pass "the zip is named for the version${dirty:+ and the changes}"

# The same sources in a folder of another name and depth: a clone of this commit with this
# tree's uncommitted changes laid over it.
copy=$tmp/a/longer/path/to/another-tavrix
git clone -q "$TAVRIX_ROOT" "$copy"
git -C "$TAVRIX_ROOT" diff HEAD --binary | git -C "$copy" apply --allow-empty
git -C "$TAVRIX_ROOT" ls-files -z --others --exclude-standard |
    tar -C "$TAVRIX_ROOT" --null -T - -cf - | tar -C "$copy" -xf -
sleep 2  # zip times have a resolution of two seconds: let the clock pass one
copy_zip=$( (umask 077 && TZ=Pacific/Kiritimati package "$copy"))
[ "$(basename "$copy_zip")" = "$(basename "$zip")" ] || fail "another name in the copy: $copy_zip"
cmp "$zip" "$copy_zip" || fail "the two zips differ"
cmp "$(dirname "$zip")/SHA256SUMS" "$(dirname "$copy_zip")/SHA256SUMS" || fail "the two SHA256SUMS differ"
pass "built and packaged again elsewhere: the same bytes"

# Three runs at once in one clone (as a developer's and a test's may be): each one succeeds, one
# zips at a time (zip is a stand-in that notes when another one is under way, and takes a
# second so that runs overlap if they can), and the zip they leave is the same.
mkdir "$tmp/bin"
cat >"$tmp/bin/zip" <<SCRIPT
#!/bin/sh
mkdir "$tmp/zipping" 2>/dev/null || echo "two at once" >>"$tmp/overlaps"
sleep 1
$(command -v zip) "\$@"
status=\$?
rmdir "$tmp/zipping" 2>/dev/null
exit \$status
SCRIPT
chmod +x "$tmp/bin/zip"
runs=()
for run in 1 2 3; do
    PATH="$tmp/bin:$PATH" "$copy/script/package" >"$tmp/at-once.$run" 2>&1 &
    runs+=($!)
done
for run in 1 2 3; do
    wait "${runs[$((run - 1))]}" || fail "run $run of three at once failed: $(tail -n 3 "$tmp/at-once.$run")"
    [ "$(tail -n 1 "$tmp/at-once.$run")" = "$copy_zip" ] || fail "run $run of three at once: $(tail -n 1 "$tmp/at-once.$run")"
done
[ ! -e "$tmp/overlaps" ] || fail "runs at once zipped at the same time"
cmp "$zip" "$copy_zip" && (cd "$(dirname "$copy_zip")" && sha256sum --quiet -c SHA256SUMS) ||
    fail "three runs at once left another zip"
pass "three runs at once in one clone: one zips at a time, each succeeds, and the zip is the same"

# Read back: the folder and its six files in order, each as built, with the commit's time and
# fixed permissions, no owner recorded, and a checksum file that lists the zip alone.
folder=tavrix-$version
[ "$(unzip -Z1 "$zip" | paste -sd' ')" = \
    "$folder/ $folder/tavrix.exe $folder/README.txt $folder/favicon.ico $folder/MagGlass400.png $folder/MagGlass100.png $folder/LICENSE.txt" ] ||
    fail "entries: $(unzip -Z1 "$zip" | paste -sd' ')"
for file in tavrix.exe README.txt favicon.ico MagGlass400.png MagGlass100.png LICENSE.txt; do
    unzip -p "$zip" "$folder/$file" | cmp - "$TAVRIX_DIST/$file" || fail "$file in the zip is not the one built"
done
commit_time=$(git -C "$TAVRIX_ROOT" log -1 --format=%ct)
TZ=UTC zipinfo -T "$zip" | awk '$1 ~ /^[-d]r/ { print $1, $7 }' | while read -r mode stamp; do
    entry_time=$(TZ=UTC date -d "${stamp:0:8} ${stamp:9:2}:${stamp:11:2}:${stamp:13:2}" +%s)
    [ $((entry_time - commit_time)) -ge -1 ] && [ $((entry_time - commit_time)) -le 1 ] ||
        fail "entry time $stamp is not the commit's ($commit_time)"
    [ "$mode" = -rw-r--r-- ] || [ "$mode" = drwxr-xr-x ] || fail "entry permissions $mode"
done
! zipinfo -v "$zip" | grep -q "UID/GID\|extended-timestamp" || fail "the zip records an owner or local times"
(cd "$(dirname "$zip")" && [ "$(wc -l <SHA256SUMS)" -eq 1 ] && sha256sum --quiet -c SHA256SUMS) ||
    fail "SHA256SUMS: $(cat "$(dirname "$zip")/SHA256SUMS")"
pass "read back: entries, contents, times, permissions, SHA256SUMS"

# The read-me as Notepad shows it: plain ASCII with CRLF line ends, naming its version.
readme=$tmp/README.txt
unzip -p "$zip" "$folder/README.txt" >"$readme"
[ "$(grep -c $'\r$' "$readme")" -eq "$(wc -l <"$readme")" ] && [ "$(tail -c 1 "$readme" | wc -l)" -eq 1 ] ||
    fail "README.txt has lines without CRLF"
! LC_ALL=C grep -q '[^[:print:][:space:]]' "$readme" || fail "README.txt is not plain ASCII"
head -n 1 "$readme" | grep -q "^Tavrix $version"$'\r$' || fail "README.txt does not start with the version"
pass "the read-me: ASCII, CRLF, versioned"

# The read-me lists every setting as it stands in the file: the keys of the first start with
# their defaults, and the optional ones that the first start does not write.
optional_keys=(toggle_grid_hotkey change_screen_hotkey subcells contrast_edge toggle_subcells_hotkey
    control_window_position hide_from_share)
tr -d '\r' <"$TAVRIX_ROOT/tests/e2e/fixtures/default-config.json" |
    sed -n 's/^  \("[a-z_]*": .*[^,]\),\{0,1\}$/\1/p' >"$tmp/defaults"
[ "$(wc -l <"$tmp/defaults")" -eq 12 ] || fail "the first-start fixture does not read as twelve settings"
while read -r setting; do
    grep -qF "$setting" "$readme" || fail "README.txt does not list $setting"
done <"$tmp/defaults"
for key in "${optional_keys[@]}"; do
    grep -qF "\"$key\": " "$readme" || fail "README.txt does not list the optional $key"
done
pass "the read-me lists every setting with its default, and the optional ones"

# The licence, as Notepad shows it.
licence=$tmp/LICENSE.txt
unzip -p "$zip" "$folder/LICENSE.txt" >"$licence"
[ "$(grep -c $'\r$' "$licence")" -eq "$(wc -l <"$licence")" ] && head -n 1 "$licence" | grep -q $'^MIT License\r$' &&
    grep -q "^Copyright (c) 2026 Tavrix developers"$'\r$' "$licence" || fail "LICENSE.txt: $(head -n 3 "$licence")"
pass "the licence: MIT, CRLF"

# A change to a file of the work tree, even one outside the build, marks the zip.
echo "a local change" >>"$copy/README.md"
dirty_zip=$(package "$copy")
[ "$(basename "$dirty_zip")" = "tavrix-$version-dirty-windows-x64.zip" ] || fail "changed tree packaged as $dirty_zip"
grep -q "uncommitted changes" "$tmp/output" || fail "changed tree: the output does not say so"
pass "a changed work tree gives a -dirty zip and says so"

# A build that fails: the script fails with the compiler's message, and no zip is left.
echo "#error a deliberately broken build" >>"$copy/src/shell/main.cpp"
if "$copy/script/package" >"$tmp/output" 2>&1; then fail "a broken build packaged"; fi
grep -q "a deliberately broken build" "$tmp/output" || fail "the build's error is not shown: $(tail "$tmp/output")"
[ -z "$(find "$copy/build/package" -name '*.zip' 2>/dev/null)" ] || fail "a zip was left after the failed build"
pass "a failed build fails with its error and leaves no zip"

finish
