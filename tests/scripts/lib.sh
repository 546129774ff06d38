# Helpers of the tests of the project's own scripts: each test script sources this, gets a
# temporary folder of its own ($TEST_TMP, removed at the end) and reports as the end-to-end
# tests do.
# shellcheck shell=bash
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../script/lib.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../report.sh"

TEST_TMP=$(mktemp -d)
trap 'rm -rf "$TEST_TMP"' EXIT
