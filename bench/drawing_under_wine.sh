#!/usr/bin/env bash
# The drawing's cost inside the program against the floor of clearing and copying a buffer, at
# 1920 x 1080 and 3840 x 2160: the timing program under Wine on a virtual 3840 x 2160 display,
# which is stopped again however the script ends.
#   bench/drawing_under_wine.sh BENCHMARK_EXE
# Prints the timing program's lines ("NAME WIDTHxHEIGHT median_ms=... p10_ms=... p90_ms=...").
set -euo pipefail
source "$(dirname "$0")/../script/lib.sh"

trap stop_virtual_display EXIT
start_virtual_display 3840x2160
use_wine_prefix
wine "$1"
