#!/usr/bin/env bash
# The virtual displays of the test scripts on a shared machine: several started at once each get
# a server of their own; an Xvfb that cannot start is reported at once, with its message; and
# the exit trap ends the wineserver of the prefix the script chose, never that of a WINEPREFIX
# its caller exported.
source "$(dirname "$0")/lib.sh"

# Six at once, each of its own size: each shell's DISPLAY must answer with its own size, from
# the Xvfb that shell started.
for run in 1 2 3 4 5 6; do
    bash -c '
        source "$1/script/lib.sh"
        trap stop_virtual_display EXIT
        start_virtual_display "$2x240" || exit 1
        sleep 1  # all six up together, so that no number is free again in between
        echo "$(xdpyinfo | sed -n "s/^ *dimensions: *\([0-9x]*\) pixels.*/\1/p") $DISPLAY $(virtual_display_alive && echo alive)"
    ' _ "$TAVRIX_ROOT" $((320 + run)) >"$TEST_TMP/display.$run" 2>&1 &
done
wait
for run in 1 2 3 4 5 6; do
    [ "$(cut -d' ' -f1,3 "$TEST_TMP/display.$run")" = "$((320 + run))x240 alive" ] ||
        fail "run $run of six at once: $(cat "$TEST_TMP/display.$run")"
done
[ "$(cut -d' ' -f2 "$TEST_TMP"/display.* | sort -u | wc -l)" -eq 6 ] ||
    fail "six runs shared displays: $(cat "$TEST_TMP"/display.* | paste -sd'|')"
pass "six displays started at once: six servers, each answering for its own run"

# An Xvfb that ends at once (here a stand-in): start_virtual_display fails, well before its
# bound, and says why.
mkdir "$TEST_TMP/bin"
printf '#!/bin/sh\necho "Fatal server error: no screens found" >&2\nexit 1\n' >"$TEST_TMP/bin/Xvfb"
chmod +x "$TEST_TMP/bin/Xvfb"
started=$(now_ms)
if PATH="$TEST_TMP/bin:$PATH" bash -c 'source "$1/script/lib.sh"; start_virtual_display 320x240' \
    _ "$TAVRIX_ROOT" >"$TEST_TMP/output" 2>&1; then
    fail "a display that did not start was reported as started"
fi
took=$(($(now_ms) - started))
grep -q "Xvfb did not start: .*no screens found" "$TEST_TMP/output" ||
    fail "the failure does not give Xvfb's message: $(cat "$TEST_TMP/output")"
[ "$took" -lt 5000 ] || fail "the failure took $took ms to be noticed"
pass "an Xvfb that cannot start is reported at once, with its message"

# The caller's own wineserver, for a prefix of its own, runs throughout.
callers_prefix=$TEST_TMP/callers-prefix
mkdir "$callers_prefix"
WINEPREFIX=$callers_prefix wineserver -f -p &
callers_server=$!
trap 'kill "$callers_server" 2>/dev/null; rm -rf "$TEST_TMP"' EXIT
wait_until 10 "[ -e '$callers_prefix/wineserver' ]" || fail "the caller's wineserver did not start"

# A script that leaves before choosing a prefix, one that chose one with TAVRIX_WINEPREFIX and
# ran its own server there: the caller's server survives both, the script's own does not.
own_prefix=$TEST_TMP/own-prefix
mkdir "$own_prefix"
touch "$own_prefix/.tavrix-ready"  # an empty prefix does for a wineserver
WINEPREFIX=$callers_prefix bash -c '
    source "$1/script/lib.sh"
    trap stop_virtual_display EXIT
    start_virtual_display 320x240' _ "$TAVRIX_ROOT" >"$TEST_TMP/output" 2>&1 ||
    fail "a display did not start: $(cat "$TEST_TMP/output")"
kill -0 "$callers_server" 2>/dev/null || fail "leaving before choosing a prefix ended the caller's wineserver"
WINEPREFIX=$callers_prefix TAVRIX_WINEPREFIX=$own_prefix bash -c '
    source "$1/script/lib.sh"
    trap stop_virtual_display EXIT
    start_virtual_display 320x240
    use_wine_prefix
    wineserver -f -p &
    echo $! >"$2"
    wait_until 10 "[ -e \"\$WINEPREFIX/wineserver\" ]"' _ "$TAVRIX_ROOT" "$TEST_TMP/own-server" \
    >"$TEST_TMP/output" 2>&1 || fail "the script's own wineserver did not start: $(cat "$TEST_TMP/output")"
kill -0 "$callers_server" 2>/dev/null || fail "the exit trap ended the caller's wineserver"
wait_until 10 "! kill -0 $(cat "$TEST_TMP/own-server") 2>/dev/null" ||
    fail "the exit trap left the wineserver of the script's own prefix running"
pass "the exit trap ends the script's own wineserver, never the one of the caller's WINEPREFIX"

finish
