# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by every script that runs windows on a display of its own. Starts
# each server once it is ready and stops all of them, and every process handed
# to session_track, when the script ends, however it ends (in the reverse
# order of their start, each given a second to go before it is killed).
#
#   . "$root/scripts/lib/session.sh"
#   session_begin NAME WORK [SECONDS]   messages start with NAME; WORK is made
#                                       afresh with home/ and runtime/ (0700,
#                                       exported as XDG_RUNTIME_DIR); the
#                                       session is bounded by SECONDS (120)
#   session_xvfb [WxHxD]                Xvfb (1024x768x24); exports DISPLAY
#   session_dbus                        a private D-Bus session bus; exports
#                                       DBUS_SESSION_BUS_ADDRESS
#   session_atspi                       the accessibility bus on that bus
#   session_openbox                     openbox, once it manages windows
#   session_weston [WxH]                weston (1024x768) in a window of the X
#                                       display; exports WAYLAND_DISPLAY
#   session_track PID                   a process to stop at the end
#   session_stop_all                    stops every process now
#   session_end                         that, then session_cleanup (at exit)
#
# Helpers: say TEXT; fail TEXT (the reason, a screenshot of the display in
# $session_shot when that is set, the end of $session_log when that is set,
# then what the function session_on_fail prints, if the script defines it);
# time_left; x ARGS (xdotool, bounded to 10 s); wait_for WHAT COMMAND...
# (until COMMAND prints something; prints that; fails at once when the
# process $session_app_pid, if set, has ended). A script may define
# session_cleanup, run at the end after the processes are stopped.

session_name=session
session_work=""
session_shot=""
session_log=""
session_deadline=0
session_limit=120
session_start_ns=0
session_pids=()
session_display=""
session_weston_window=""
session_app_pid=""

session_elapsed() {
    local ns=$(($(date +%s%N) - session_start_ns))
    printf '%d.%02d' $((ns / 1000000000)) $((ns / 10000000 % 100))
}

say() { echo "$session_name [$(session_elapsed) s] $*"; }

fail() {
    echo "$session_name [$(session_elapsed) s] FAILED: $*" >&2
    if [ -n "$session_display" ] && [ -n "$session_shot" ] && xwd -root -silent -out "$session_shot" 2>/dev/null; then
        echo "screenshot: $session_shot (xwud -in $session_shot)" >&2
    fi
    if [ -n "$session_log" ] && [ -s "$session_log" ]; then
        echo "--- end of $session_log ---" >&2
        tail -n 40 "$session_log" >&2
    fi
    if declare -F session_on_fail >/dev/null; then
        session_on_fail >&2 || true
    fi
    exit 1
}

time_left() { [ "$SECONDS" -lt "$session_deadline" ]; }

# Every xdotool call is bounded: without a window manager some requests
# (focus with --sync) wait for an event that may never come.
x() { timeout 10 xdotool "$@"; }

wait_for() {
    local what=$1 out
    shift
    while time_left; do
        if [ -n "$session_app_pid" ] && ! kill -0 "$session_app_pid" 2>/dev/null; then
            fail "the program ended while waiting for $what"
        fi
        if out=$("$@" 2>/dev/null) && [ -n "$out" ]; then
            echo "$out"
            return 0
        fi
        sleep 0.05
    done
    fail "no $what within $session_limit s"
}

session_need() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh)"
    done
}

session_begin() {
    session_name=$1
    session_work=$2
    session_limit=${3:-120}
    session_start_ns=$(date +%s%N)
    session_deadline=$((SECONDS + session_limit))
    rm -rf "$session_work"
    mkdir -p "$session_work/home" "$session_work/runtime"
    chmod 0700 "$session_work/runtime"
    export XDG_RUNTIME_DIR="$session_work/runtime"
}

session_track() { session_pids+=("$1"); }

# session_quadrix PROGRAM PLATFORM [WRAPPER...]: starts Quadrix in the
# session's folder with a home of its own there and the accessibility bridge
# on, its output in quadrix.log; sets app_pid and tracks it.
session_quadrix() {
    local program=$1 platform=$2 work=$session_work
    shift 2
    (
        cd "$work" || exit 1
        exec env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
            XDG_DATA_HOME="$work/home/.local/share" QT_QPA_PLATFORM="$platform" \
            QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" "$program"
    ) >"$work/quadrix.log" 2>&1 &
    app_pid=$!
    session_app_pid=$app_pid
    session_track "$app_pid"
}

# session_quadrix_ended COMMAND: once the program was told to quit by
# COMMAND (named in the failure), waits for it to end and fails unless it
# ended by itself with status 0 and its output holds no sanitizer report (a
# sanitizer build may report and go on).
session_quadrix_ended() {
    local status
    while time_left && kill -0 "$app_pid" 2>/dev/null; do sleep 0.05; done
    kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after $1"
    wait "$app_pid"
    status=$?
    app_pid=""
    session_app_pid=""
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    if grep -qE 'runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer' "$session_work/quadrix.log"; then
        fail "the program reported a sanitizer error"
    fi
}

# type_then TEXT KEYS...: types TEXT into the focused field, then presses KEYS.
type_then() {
    x type --delay 15 "$1" || fail "could not type $1"
    shift
    x key --delay 15 "$@" || fail "could not press $*"
}

# The example typed into the main window from its first field, the focus
# following the template's order, and its three calculations run: Enter
# presses the default button "Calcola Induttanza", space the focused one.
type_example() {
    type_then 7 Tab
    type_then 76 Tab
    type_then 5 Tab
    type_then 0.5 Return Tab Tab Tab
    type_then 360 Tab space Tab Tab Tab
    type_then 10 Tab space
}

# session_stop PID: TERM to the process (to its process group for "-PGID"),
# then KILL after a second.
session_stop() {
    local pid=$1 probe=${1#-}
    kill -0 "$probe" 2>/dev/null || return 0
    kill -- "$pid" 2>/dev/null || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        kill -0 "$probe" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 -- "$pid" 2>/dev/null || true
}

session_stop_all() {
    local i
    for ((i = ${#session_pids[@]} - 1; i >= 0; i--)); do
        session_stop "${session_pids[i]}"
    done
    session_pids=()
    session_display=""
    wait 2>/dev/null || true
}

session_end() {
    session_stop_all
    if declare -F session_cleanup >/dev/null; then
        session_cleanup || true
    fi
}
trap session_end EXIT
trap 'fail "interrupted"' INT TERM HUP

session_xvfb() {
    local file=$session_work/display pid
    session_need Xvfb
    # -noreset: the server stays up between clients, so that a short-lived
    # xdotool never makes it reset while the program connects.
    Xvfb -displayfd 3 -screen 0 "${1:-1024x768x24}" -nolisten tcp -noreset >"$session_work/xvfb.log" 2>&1 3>"$file" &
    pid=$!
    session_track "$pid"
    while [ ! -s "$file" ]; do
        kill -0 "$pid" 2>/dev/null || { cat "$session_work/xvfb.log" >&2; fail "Xvfb did not start"; }
        time_left || fail "Xvfb gave no display number"
        sleep 0.05
    done
    session_display=":$(tr -dc '0-9' <"$file")"
    export DISPLAY=$session_display
}

# A bus of the session's own: without one, a program's first use of D-Bus
# would start a session bus on the display (autolaunch) and wait for it, and
# the accessibility bus of one session would serve another.
session_dbus() {
    local file=$session_work/bus-address
    session_need dbus-daemon
    dbus-daemon --session --nofork --nosyslog --print-address=3 3>"$file" >"$session_work/dbus.log" 2>&1 &
    session_track "$!"
    wait_for "D-Bus session bus" head -n 1 "$file" >/dev/null
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$file")
    export DBUS_SESSION_BUS_ADDRESS
}

session_atspi() {
    local launcher=/usr/libexec/at-spi-bus-launcher
    [ -x "$launcher" ] || fail "$launcher is missing (scripts/deps.sh: at-spi2-core)"
    [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "session_atspi needs session_dbus first"
    # The launcher leads a process group of its own, with the bus it starts.
    setsid "$launcher" --launch-immediately >"$session_work/atspi.log" 2>&1 &
    session_track "-$!"
    wait_for "accessibility bus" dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
        org.a11y.Bus.GetAddress >/dev/null
}

# Openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK) before it
# manages windows: a window mapped in between stays unmapped for good. Its
# --startup command runs once it is ready.
session_openbox() {
    session_need openbox
    rm -f "$session_work/openbox-ready"
    HOME="$session_work/home" XDG_CONFIG_HOME="$session_work/home/.config" \
        openbox --sm-disable --startup "touch '$session_work/openbox-ready'" >"$session_work/openbox.log" 2>&1 &
    session_track "$!"
    wait_for "window manager" ls "$session_work/openbox-ready" >/dev/null
}

# Weston with its X11 backend, so that it has a seat: keys and pointer given
# to its window through xdotool reach the focused Wayland client. --debug
# lets weston-screenshooter take pictures and weston-debug show the scene
# graph (where each window is). No animations: windows are where they will
# stay from their first frame.
session_weston() {
    local size=${1:-1024x768} socket=quadrix-e2e pid
    session_need weston weston-debug
    [ -n "$session_display" ] || fail "session_weston needs session_xvfb first"
    cat >"$session_work/weston.ini" <<'EOF'
[core]
idle-time=0

[shell]
panel-position=none
animation=none
close-animation=none
startup-animation=none
focus-animation=none
locking=false

[keyboard]
keymap_layout=us
EOF
    weston --config="$session_work/weston.ini" --backend=x11-backend.so --use-pixman --socket="$socket" \
        --idle-time=0 --debug --width="${size%x*}" --height="${size#*x}" >"$session_work/weston.log" 2>&1 &
    pid=$!
    session_track "$pid"
    export WAYLAND_DISPLAY=$socket
    # shellcheck disable=SC2034 # read by the scripts that source this file
    session_weston_window=$(wait_for "weston window" session_weston_x_window) || exit 1
    # Ready once its shell has put the background on the output.
    wait_for "weston's shell" weston_scene_has 'background for output' >/dev/null
    kill -0 "$pid" 2>/dev/null || fail "weston ended at start (see $session_work/weston.log)"
}

session_weston_x_window() {
    xwininfo -root -tree 2>/dev/null | awk '/"Weston Compositor - / && / [0-9]+x[0-9]+\+/ {print $1; exit}'
}

# weston_scene: weston's scene graph now (weston-debug scene-graph).
weston_scene() { timeout 10 weston-debug scene-graph 2>/dev/null; }
weston_scene_has() { weston_scene | grep -F -- "$1" | head -n 1; }
