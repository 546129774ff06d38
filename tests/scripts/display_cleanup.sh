#!/usr/bin/env bash
# Every script that starts a virtual display stops it, and its window manager, however it ends:
# interrupted (SIGTERM) while its program runs, and for one of them also when its program fails
# and when it ends well. Each runs in a session of its own, whose X server and window manager
# must be gone afterwards; Wine and the build are stand-ins (a program that runs until it is
# ended, fails or ends well; a build that does nothing).
source "$(dirname "$0")/lib.sh"

stubs=$TEST_TMP/bin
mkdir -p "$stubs" "$TEST_TMP/dist" "$TEST_TMP/test-tools" "$TEST_TMP/prefix" "$TEST_TMP/pictures"
cat >"$stubs/wine" <<'STUB'
#!/usr/bin/env bash
case "${STUB_WINE:-runs}" in
    fails) exit 1 ;;
    ends) exit 0 ;;
    *) exec sleep 300 ;;
esac
STUB
for name in wineserver wineboot cmake; do printf '#!/bin/sh\nexit 0\n' >"$stubs/$name"; done
chmod +x "$stubs"/*
for file in "${PROGRAM_FILES[@]}"; do touch "$TEST_TMP/dist/$file"; done
touch "$TEST_TMP/prefix/.tavrix-ready"
export PATH="$stubs:$PATH" TAVRIX_WINEPREFIX=$TEST_TMP/prefix TAVRIX_DIST=$TEST_TMP/dist

sessions=()
cleanup() {
    local session
    for session in "${sessions[@]}"; do pkill -s "$session" 2>/dev/null || true; done
    rm -rf "$TEST_TMP"
}
trap cleanup EXIT

# run_in_session COMMAND...: started in a new session (its id is the process's), in the
# background; sets $session.
run_in_session() {
    setsid "$@" >"$TEST_TMP/output" 2>&1 &
    session=$!
    sessions+=("$session")
    wait_until 5 "[ \"\$(ps -o sid= -p $session 2>/dev/null | tr -d ' ')\" = $session ]" ||
        fail "$* did not get a session of its own"
}

display_running() { pgrep -s "$session" -x Xvfb >/dev/null; }
window_manager_running() { pgrep -s "$session" -x openbox >/dev/null; }

# ends_clean HOW WM COMMAND...: runs COMMAND; with HOW "interrupted", sends it SIGTERM once its
# display (and, with WM "openbox", its window manager) runs; otherwise lets it end by itself.
# Then nothing of its display may be left.
ends_clean() {
    local how=$1 wm=$2
    shift 2
    run_in_session "$@"
    wait_until 20 "display_running && { [ $wm != openbox ] || window_manager_running; }" ||
        fail "$* did not start its display$([ "$wm" = openbox ] && echo " and window manager"): $(tail -n 3 "$TEST_TMP/output")"
    # A short run may have ended by itself by now: what it leaves is judged all the same.
    if [ "$how" = interrupted ]; then kill -TERM "$session" 2>/dev/null || true; fi
    wait "$session" 2>/dev/null || true
    wait_until 5 "! display_running && ! window_manager_running" ||
        fail "$* left $(pgrep -s "$session" -a -x 'Xvfb|openbox' | paste -sd' ') running after it was $how"
}

dist=$TEST_TMP/dist bench=$TAVRIX_ROOT/bench
ends_clean interrupted openbox bash "$bench/drawing_under_wine.sh" "$TEST_TMP/benchmark.exe"
ends_clean interrupted openbox bash "$bench/memory_under_wine.sh" "$dist" 320x240
ends_clean interrupted openbox bash "$bench/highlight_under_wine.sh" "$dist" 320x240 gray25
ends_clean interrupted none env NO_WM=1 bash "$bench/highlight_under_wine.sh" "$dist" 320x240 gray25
ends_clean interrupted openbox bash "$bench/stacking_under_wine.sh" "$dist" 1
ends_clean interrupted openbox bash "$bench/switching_under_wine.sh" "$dist" 1 3000
ends_clean interrupted openbox bash "$bench/at_rest_under_wine.sh" "$dist" 1 1
ends_clean interrupted openbox bash "$TAVRIX_ROOT/script/pictures" "$TEST_TMP/pictures"
pass "each benchmark and script/pictures, interrupted, stops its display and window manager"

STUB_WINE=fails ends_clean failed openbox bash "$bench/drawing_under_wine.sh" "$TEST_TMP/benchmark.exe"
STUB_WINE=ends ends_clean "ended well" openbox bash "$bench/drawing_under_wine.sh" "$TEST_TMP/benchmark.exe"
pass "a benchmark whose program fails, or ends well, stops its display and window manager"

finish
