#!/usr/bin/env bash
# script/test's counts over one ctest run: a skipped or disabled test is counted as skipped, not
# as passed (ctest's own summary counts a skipped one as passed); a failure, or a test whose
# program is missing, as failed. Read from the log of a real ctest run of a small project.
source "$(dirname "$0")/lib.sh"

project=$TEST_TMP/project
mkdir -p "$project"
cat >"$project/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(counted NONE)
enable_testing()
add_test(NAME passes COMMAND true)
add_test(NAME passes_too COMMAND true)
add_test(NAME skipped COMMAND sh -c "exit 77")
set_tests_properties(skipped PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME skipped_by_output COMMAND echo "[  SKIPPED ] not here")
set_tests_properties(skipped_by_output PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME disabled COMMAND true)
set_tests_properties(disabled PROPERTIES DISABLED TRUE)
add_test(NAME fails COMMAND false)
add_test(NAME missing COMMAND /no/such/program)
CMAKE
cmake -S "$project" -B "$project/build" >/dev/null
log=$TEST_TMP/ctest.log
ctest --test-dir "$project/build" --output-log "$log" >/dev/null 2>&1 || true
counts=$(ctest_log_counts "$log") || fail "no counts read from the log"
[ "$counts" = "2 2 3" ] || fail "counted \"$counts\" (passed failed skipped), not \"2 2 3\""
pass "two passed, two failed (one failing, one missing) and three skipped (two skipped, one disabled)"

ctest --test-dir "$project/build" -R '^passes' --output-log "$log" >/dev/null 2>&1
[ "$(ctest_log_counts "$log")" = "2 0 0" ] || fail "counted \"$(ctest_log_counts "$log")\" for two that passed"
pass "a run where all passed counts no skip"

ctest --test-dir "$project/build" -R '^nothing_matches$' --output-log "$log" >/dev/null 2>&1 || true
! ctest_log_counts "$log" >/dev/null || fail "counts read from a run of no test"
pass "a run of no test gives no counts"

finish
