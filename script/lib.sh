# Shared by script/run, script/test and the end-to-end tests: Debian packages, the Windows
# build, a virtual X display, the program's windows on it and the project's own Wine prefix.
# shellcheck shell=bash

TAVRIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
TAVRIX_BUILD=$TAVRIX_ROOT/build

# What building, testing, running and packaging need, all from Debian's archive.
BUILD_PACKAGES=(cmake ninja-build g++ g++-mingw-w64-x86-64-posix)
TEST_PACKAGES=(googletest libgtest-dev clang libclang-rt-14-dev unzip)
RUN_PACKAGES=(wine wine64 xvfb xdotool openbox wmctrl imagemagick x11-utils x11-xserver-utils procps)
PACKAGE_PACKAGES=(git zip)

# How long ensure_packages waits for another apt or dpkg run (an automatic update, another
# terminal) to let go of the package lock, in seconds, and how often it tries again.
APT_LOCK_WAIT=600
APT_LOCK_RETRY=3

# Installs whichever of the named packages are missing, saying what it does as it goes.
ensure_packages() {
    local missing=() package
    for package in "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing from Debian: ${missing[*]}"
    apt_get_step "Updating the package lists" update || return 1
    apt_get_step "Downloading and installing" install -y --no-install-recommends "${missing[@]}" ||
        return 1
    echo "Installed: ${missing[*]}"
}

# apt_get_step TITLE ARGUMENTS...: one apt-get run (as root, through sudo if need be), shown
# as its title and a line at each tenth of its progress; apt's own output is shown only when it
# fails. While another program holds the package lock, says so once and tries again, for up
# to APT_LOCK_WAIT seconds.
apt_get_step() {
    local -
    set -o pipefail
    local title=$1 log waiting_since=""
    shift
    local as_root=(env)
    [ "$(id -u)" -ne 0 ] && as_root=(sudo)
    log=$(mktemp)
    echo "  $title"
    until "${as_root[@]}" LC_ALL=C DEBIAN_FRONTEND=noninteractive \
        apt-get -q -o APT::Status-Fd=1 "$@" 2>&1 | show_apt_progress "$log"; do
        if ! grep -q "Could not get lock" "$log"; then
            cat "$log" >&2
            rm -f "$log"
            return 1
        fi
        if [ -z "$waiting_since" ]; then
            waiting_since=$(date +%s)
            local bound="$APT_LOCK_WAIT seconds"
            [ "$APT_LOCK_WAIT" -ge 120 ] && bound="$((APT_LOCK_WAIT / 60)) minutes"
            echo "  Waiting for another program to finish with the package lock, up to $bound:" \
                "$(grep -m1 -o "Could not get lock.*" "$log")"
        elif [ $(($(date +%s) - waiting_since)) -ge "$APT_LOCK_WAIT" ]; then
            cat "$log" >&2
            echo "The package lock was still held after $APT_LOCK_WAIT seconds; try again later." >&2
            rm -f "$log"
            return 1
        fi
        sleep "$APT_LOCK_RETRY"
    done
    rm -f "$log"
}

# Reads apt-get's output with its status lines (APT::Status-Fd=1): prints a line whenever the
# download or the installation passes another tenth, and writes everything else to LOG.
show_apt_progress() {
    awk -v logfile="$1" '
        /^(dlstatus|pmstatus):/ {
            split($0, field, ":")
            kind = field[1]
            tenth = int(field[3] / 10)
            if (tenth > shown[kind]) {
                shown[kind] = tenth
                text = $0
                sub(/^[^:]*:[^:]*:[^:]*:/, "", text)
                printf "    %3d%% %s\n", tenth * 10, text
                fflush()
            }
            next
        }
        { print > logfile }'
}

# Builds tavrix.exe and the Win32 tests; the program lands in build/windows/dist.
build_windows() {
    cmake -S "$TAVRIX_ROOT" -B "$TAVRIX_BUILD/windows" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$TAVRIX_ROOT/cmake/mingw-w64-x86_64.cmake" \
        -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$TAVRIX_BUILD/windows" "$@"
}
# Where the built program lies; a test of the scripts points this at stand-ins of its own.
TAVRIX_DIST=${TAVRIX_DIST:-$TAVRIX_BUILD/windows/dist}

# What a copy of the program needs beside it to run as the download does (it makes config.json
# itself): the program, its icon and its logo, large and small.
PROGRAM_FILES=(tavrix.exe favicon.ico MagGlass400.png MagGlass100.png)
# copy_program FROM TO: those files from the folder FROM (a dist folder) into the folder TO.
copy_program() {
    local file
    for file in "${PROGRAM_FILES[@]}"; do cp "$1/$file" "$2/"; done
}

# Starts Xvfb on a free display number with a window manager and exports DISPLAY; the caller's
# exit trap, set before, ends both with stop_virtual_display, however the script ends. With the
# window manager, focus follows as on a desktop and windows close at once: without one (with
# TAVRIX_NO_WINDOW_MANAGER set), Wine waits two seconds for every window it withdraws or
# destroys.
#   start_virtual_display WIDTHxHEIGHT [MONITOR...]
# Each MONITOR, WIDTHxHEIGHT+X+Y in X root coordinates, becomes one monitor of the screen (the
# first one named is the primary); without any, the whole screen is one monitor.
start_virtual_display() {
    local size=$1 log number
    shift
    log=$(mktemp)
    # Xvfb picks the number itself (-displayfd) and writes it once it takes connections: a
    # number found free here could be taken by a parallel run before this Xvfb started, and
    # the checks below would then have been answered by the other run's server.
    Xvfb -displayfd 3 -screen 0 "${size}x24" -noreset -nolisten tcp 3>"$log.display" >"$log" 2>&1 &
    TAVRIX_XVFB_PID=$!
    # The file is made by the background shell, a moment after this one goes on.
    wait_until 20 "grep -qs '^[0-9]' '$log.display' || ! virtual_display_alive"
    number=$(cat "$log.display" 2>/dev/null || true)
    rm -f "$log.display"
    if [ -z "$number" ] || ! virtual_display_alive; then
        echo "Xvfb did not start: $(tail -n 3 "$log" | paste -sd' ')" >&2
        rm -f "$log"
        return 1
    fi
    rm -f "$log"
    export DISPLAY=":$number"
    local monitor index=0 primary=\*
    for monitor in "$@"; do
        local w=${monitor%%x*} rest=${monitor#*x}
        local h=${rest%%+*} position=${rest#*+}
        xrandr --setmonitor "${primary}TAVRIX$index" "$w/$((w / 4))x$h/$((h / 4))+$position" \
            "$([ $index -eq 0 ] && echo screen || echo none)" >/dev/null
        primary= index=$((index + 1))
    done
    if [ -z "${TAVRIX_NO_WINDOW_MANAGER:-}" ]; then
        openbox --config-file "$(window_manager_config)" >/dev/null 2>&1 &
        TAVRIX_WM_PID=$!
    fi
    virtual_display_alive || { echo "Xvfb on $DISPLAY ended as it started" >&2; return 1; }
}

# The window manager's settings, openbox's own but for one: Wine shows the programs'
# notification icons in a window of its own, "Wine System Tray", when no tray runs on the X
# display; mapped as a normal window it would take the focus from the program that added an
# icon, and lie above its windows. Windows' notification area does neither: the window manager
# keeps it below the others and never focuses it. Prints the file's path.
window_manager_config() {
    local config=$TAVRIX_BUILD/openbox.xml
    if [ ! -f "$config" ]; then
        mkdir -p "$TAVRIX_BUILD"
        sed 's#</applications>#<application title="Wine System Tray"><focus>no</focus><layer>below</layer></application></applications>#' \
            /etc/xdg/openbox/rc.xml >"$config.$$"
        mv "$config.$$" "$config"
    fi
    echo "$config"
}

# Whether the Xvfb that start_virtual_display started still runs.
virtual_display_alive() { [ -n "${TAVRIX_XVFB_PID:-}" ] && kill -0 "$TAVRIX_XVFB_PID" 2>/dev/null; }

# Ends the window manager and the Xvfb, and the wineserver of the prefix use_wine_prefix chose,
# if it did: never the server of a WINEPREFIX the caller exported.
stop_virtual_display() {
    [ -n "${TAVRIX_CHOSEN_WINEPREFIX:-}" ] && WINEPREFIX=$TAVRIX_CHOSEN_WINEPREFIX wineserver -k 2>/dev/null || true
    [ -n "${TAVRIX_WM_PID:-}" ] && kill "$TAVRIX_WM_PID" 2>/dev/null || true
    [ -n "${TAVRIX_XVFB_PID:-}" ] && kill "$TAVRIX_XVFB_PID" 2>/dev/null || true
    TAVRIX_WM_PID= TAVRIX_XVFB_PID=
}

# ctest_log_counts LOG: "PASSED FAILED SKIPPED" over the tests of one ctest run, read from its
# --output-log; false when it ran none. ctest's summary ("75% tests passed, 1 tests failed out
# of 4") counts a skipped test as passed; it lists the skipped and the disabled among the
# tests that did not run ("  2 - name (Skipped)", "(Disabled)"), and a disabled one in no
# total.
ctest_log_counts() {
    local summary skipped disabled
    summary=$(sed -n 's/.* tests passed, \([0-9]*\) tests failed out of \([0-9]*\).*/\1 \2/p' "$1" | tail -n 1)
    [ -n "$summary" ] || return 1
    skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Skipped\)$' "$1" || true)
    disabled=$(grep -cE '^[[:space:]]+[0-9]+ - .* \(Disabled\)$' "$1" || true)
    set -- $summary
    echo "$(($2 - $1 - skipped)) $1 $((skipped + disabled))"
}

# Milliseconds since the epoch.
now_ms() { date +%s%3N; }

# wait_until SECONDS COMMAND: polls COMMAND every 50 ms; false if it never succeeds.
wait_until() {
    local deadline=$(($(now_ms) + $1 * 1000))
    while ! eval "$2"; do
        [ "$(now_ms)" -ge $deadline ] && return 1
        sleep 0.05
    done
}

# The X windows of the running programs on the display, one id a line: each program shows two
# visible windows titled "Tavrix", the overlay and the control window.
tavrix_windows() { xdotool search --onlyvisible --name '^Tavrix$' 2>/dev/null || true; }

# wait_for_tavrix_windows SECONDS [COUNT]: until COUNT of them (two: one program's) are shown.
wait_for_tavrix_windows() { wait_until "$1" "[ \$(tavrix_windows | wc -l) -ge ${2:-2} ]"; }

# tavrix_windows_by_size -gt|-lt: the overlays (as wide as a monitor) or the control windows (a
# few hundred pixels wide, growing with their buttons' texts); false when there is none.
tavrix_windows_by_size() {
    local id found=1
    for id in $(tavrix_windows); do
        if [ "$(xdotool getwindowgeometry --shell "$id" | sed -n 's/^WIDTH=//p')" "$1" 1000 ]; then
            echo "$id"
            found=0
        fi
    done
    return $found
}

# The first overlay and the first control window; false when there is none.
overlay_window() { first_of tavrix_windows_by_size -gt; }
control_window() { first_of tavrix_windows_by_size -lt; }
first_of() {
    local lines
    lines=$("$@") || return 1
    echo "${lines%%$'\n'*}"
}

# The project's own Wine prefix in the build tree (never ~/.wine), or the one named by
# TAVRIX_WINEPREFIX, so that two runs can go side by side without sharing a wineserver.
# Monitors are read through Xinerama, so that monitors laid out with `xrandr --setmonitor` are
# seen.
use_wine_prefix() {
    # Not exported: a script started from this one chooses for itself.
    TAVRIX_CHOSEN_WINEPREFIX=${TAVRIX_WINEPREFIX:-$TAVRIX_BUILD/wine/prefix}
    export WINEPREFIX=$TAVRIX_CHOSEN_WINEPREFIX WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    if [ ! -f "$WINEPREFIX/.tavrix-ready" ]; then
        mkdir -p "$WINEPREFIX"
        wineboot -i >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXRandR /t REG_SZ /d N /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v UseXVidMode /t REG_SZ /d N /f >/dev/null 2>&1
        wineserver -w
        touch "$WINEPREFIX/.tavrix-ready"
    fi
}
