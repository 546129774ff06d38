#!/usr/bin/env bash
# ensure_packages on a busy machine, against stand-ins for apt-get and dpkg-query: it waits
# for a package lock that another program holds (saying so once) and gives up after its bound,
# shows its progress a line at a time, and fails at once, with apt's message, on other errors.
source "$(dirname "$0")/lib.sh"

fake=$TEST_TMP

# Packages whose names start with "present" are installed. apt-get finds the lock held for as
# many runs as the file locked_runs says, then installs with four progress steps.
cat >"$fake/dpkg-query" <<'SCRIPT'
#!/usr/bin/env bash
case "${*: -1}" in present*) echo "install ok installed" ;; *) exit 1 ;; esac
SCRIPT
cat >"$fake/apt-get" <<'SCRIPT'
#!/usr/bin/env bash
dir=$(dirname "$0")
echo "$*" >>"$dir/runs"
locked=$(cat "$dir/locked_runs")
if [ "$locked" -gt 0 ]; then
    echo $((locked - 1)) >"$dir/locked_runs"
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process 4242 (apt-get)" >&2
    exit 100
fi
case "$*" in *missing-from-debian*) echo "E: Unable to locate package missing-from-debian" >&2; exit 100 ;; esac
for percent in 5 12.5 57.1 100; do echo "pmstatus:tool:$percent:Setting up tool (amd64)"; done
echo "Selecting previously unselected package tool."
SCRIPT
chmod +x "$fake/dpkg-query" "$fake/apt-get"
export PATH="$fake:$PATH"
sudo() { env "$@"; }  # as a user other than root: the stand-ins, not the system's apt-get
APT_LOCK_RETRY=1

# run LOCKED_RUNS PACKAGE...: ensure_packages with the lock held that many runs; sets status,
# out (its standard output), err and runs (the apt-get command lines).
run() {
    echo "$1" >"$fake/locked_runs"
    : >"$fake/runs"
    shift
    status=0
    ensure_packages "$@" >"$fake/out" 2>"$fake/err" || status=$?
    out=$(cat "$fake/out") err=$(cat "$fake/err") runs=$(cat "$fake/runs")
}
waiting_lines() { grep -c "Waiting for another program" <<<"$out" || true; }

run 0 present-a present-b
[ $status -eq 0 ] && [ -z "$out$err$runs" ] || fail "all installed: ran apt-get or spoke: $out$err$runs"
pass "nothing missing: no apt-get, not a word"

run 2 present-a tool
[ $status -eq 0 ] || fail "lock held for two runs: failed: $err"
[ "$(waiting_lines)" -eq 1 ] || fail "lock held for two runs: not one waiting line: $out"
[ "$(grep -c ' update$' <<<"$runs")" -eq 3 ] && [ "$(grep -c ' install -y --no-install-recommends tool$' <<<"$runs")" -eq 1 ] ||
    fail "lock held for two runs: apt-get runs were: $runs"
[ "$(sed -n '/Downloading and installing/,$ s/^ *\([0-9]*%\) Setting up tool (amd64)$/\1/p' <<<"$out" |
    paste -sd' ')" = "10% 50% 100%" ] || fail "progress lines: $out"
! grep -q "Selecting previously" <<<"$out$err" || fail "apt's own output shown on success: $out"
grep -q "^Installed: tool$" <<<"$out" || fail "no closing line: $out"
pass "a lock held for two runs: one line saying so, then the install with its progress"

APT_LOCK_WAIT=2
started=$(date +%s)
run 1000 tool
[ $status -ne 0 ] || fail "lock never let go: succeeded"
[ $(($(date +%s) - started)) -ge 2 ] || fail "lock never let go: gave up before its bound"
[ "$(waiting_lines)" -eq 1 ] || fail "lock never let go: not one waiting line: $out"
grep -q "Could not get lock" <<<"$err" && grep -q "still held after 2 seconds" <<<"$err" ||
    fail "lock never let go: apt's message or the reason missing: $err"
pass "a lock never let go: given up after its bound, with apt's message"

run 0 missing-from-debian
[ $status -ne 0 ] || fail "unknown package: succeeded"
grep -q "Unable to locate package missing-from-debian" <<<"$err" || fail "unknown package: apt's message missing: $err"
[ "$(waiting_lines)" -eq 0 ] && [ "$(grep -c install <<<"$runs")" -eq 1 ] ||
    fail "unknown package: waited or tried again: $out / $runs"
pass "another error: apt's message at once, no waiting"

finish
