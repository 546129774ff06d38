#!/usr/bin/env bash
# script/run where there is no X display: one line says so and that it takes the three
# pictures instead, the program is built once, and the three pictures land in build/.
source "$(dirname "$0")/lib.sh"

# cmake as a stand-in that notes every build before it runs the real one.
mkdir "$TEST_TMP/bin"
cat >"$TEST_TMP/bin/cmake" <<SCRIPT
#!/bin/sh
[ "\$1" = --build ] && echo "\$*" >>"$TEST_TMP/builds"
exec $(command -v cmake) "\$@"
SCRIPT
chmod +x "$TEST_TMP/bin/cmake"
touch "$TEST_TMP/before"
sleep 1  # file times in whole seconds on some file systems

env -u DISPLAY PATH="$TEST_TMP/bin:$PATH" "$TAVRIX_ROOT/script/run" >"$TEST_TMP/output" 2>&1 ||
    fail "script/run failed: $(tail -n 5 "$TEST_TMP/output")"
said=$(grep -i "display" "$TEST_TMP/output" || true)
[ "$(wc -l <<<"$said")" -eq 1 ] && grep -q "^No X display.*three pictures.*instead" <<<"$said" ||
    fail "not one line saying there is no display and what it does instead: $said"
pass "no display: one line says so, and that it takes the three pictures instead"

[ "$(wc -l <"$TEST_TMP/builds")" -eq 1 ] || fail "built $(wc -l <"$TEST_TMP/builds") times: $(cat "$TEST_TMP/builds")"
pass "the program is built once"

for picture in screenshot.png control-window.png keypad.png; do
    [ "$TAVRIX_BUILD/$picture" -nt "$TEST_TMP/before" ] || fail "no new $picture in $TAVRIX_BUILD"
done
pass "the three pictures are taken into build/"

finish
