# How the test scripts report, shared by the end-to-end tests and the tests of the project's
# scripts: a line per check that passed, the reason of the first that failed (which ends the
# script), and a last line as ctest's log shows it.
# shellcheck shell=bash

TESTS_PASSED=0

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

pass() {
    echo "ok: $*"
    TESTS_PASSED=$((TESTS_PASSED + 1))
}

finish() {
    echo "$TESTS_PASSED passed, 0 failed"
}
