#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The graph's readout tip in a real window under a real window manager:
# Xvfb with openbox (which, unlike bare Xvfb, sends the graph window a leave
# event when another window comes up under the pointer). Types the example,
# opens the graph, shows the tip, then moves the real pointer 30 px down in
# one jump, onto the tip, several times and after fast entries from outside
# the window: the tip must still be shown each time, moved with the pointer.
# Last, in the screen's bottom-right corner, the tip must flip above the
# pointer and stay wholly on the screen.
#
# Usage: scripts/e2e-tip.sh [BUILD_DIR]     (default: $QUADRIX_BUILD or build/)
# Runs on a private D-Bus session bus (dbus-run-session).
# Needs Xvfb, openbox, xdotool, xwininfo (scripts/deps.sh). Exits non-zero
# and says which step failed; a screenshot is left in BUILD_DIR/e2e-tip-failure.xwd.
set -uo pipefail

# A private session bus: without one, the program's first use of D-Bus would
# start a session bus of its own on the display (autolaunch) and wait for it.
if [ -z "${QUADRIX_E2E_SESSION_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "e2e-tip: FAILED: dbus-run-session is missing (scripts/deps.sh)" >&2; exit 1; }
    QUADRIX_E2E_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build_arg=${1:-${QUADRIX_BUILD:-$root/build}}
build=$(cd "$build_arg" 2>/dev/null && pwd) || { echo "e2e-tip: FAILED: no build folder $build_arg" >&2; exit 1; }
program=$build/app/quadrix
limit=${QUADRIX_E2E_SECONDS:-180}
for tool in Xvfb openbox xdotool xwininfo xwd timeout; do
    command -v "$tool" >/dev/null || { echo "e2e-tip: FAILED: $tool is missing (scripts/deps.sh)" >&2; exit 1; }
done
[ -x "$program" ] || { echo "e2e-tip: FAILED: $program is not built" >&2; exit 1; }

work=$build/e2e-tip
shot=$build/e2e-tip-failure.xwd
rm -rf "$work" "$shot"
mkdir -p "$work/home" "$work/runtime"
chmod 0700 "$work/runtime"
deadline=$((SECONDS + limit))
xvfb_pid="" wm_pid="" app_pid="" display=""

say() { echo "e2e-tip [$SECONDS s] $*"; }
x() { timeout 10 xdotool "$@"; }
fail() {
    echo "e2e-tip [$SECONDS s] FAILED: $*" >&2
    [ -n "$display" ] && xwd -root -silent -out "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
    [ -s "$work/quadrix.log" ] && { echo "--- output of quadrix ---" >&2; tail -n 40 "$work/quadrix.log" >&2; }
    if [ -n "$display" ]; then
        echo "--- named windows on $display ---" >&2
        for w in $(timeout 5 xdotool search --name '.' 2>/dev/null); do
            xwininfo -id "$w" 2>/dev/null | awk -v w="$w" -F'"' '/xwininfo:/ {n = $2} /Map State:/ {split($0, m, ": "); s = m[2]} END {print "  " w " \"" n "\" " s}' >&2
        done
    fi
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        echo "--- the program (pid $app_pid): $(cat "/proc/$app_pid/wchan" 2>/dev/null), state $(awk '/^State:/ {print $2}' "/proc/$app_pid/status" 2>/dev/null) ---" >&2
        ps -o pid,stat,etime,time,args --ppid "$app_pid" 2>/dev/null | cut -c1-150 >&2
    fi
    exit 1
}
stop() {
    local pid=$1
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
}
cleanup() { stop "$app_pid"; stop "$wm_pid"; stop "$xvfb_pid"; wait 2>/dev/null; }
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM HUP
time_left() { [ "$SECONDS" -lt "$deadline" ]; }

# wait_for WHAT COMMAND...: until COMMAND succeeds; prints its output.
wait_for() {
    local what=$1 out
    shift
    while time_left; do
        [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null || fail "the program ended while waiting for $what"
        out=$("$@" 2>/dev/null) && [ -n "$out" ] && { echo "$out"; return 0; }
        sleep 0.05
    done
    fail "no $what within $limit s"
}
named() { x search --onlyvisible --name "$1" | head -n 1; }
# The readout tip: a shown window named "Quadrix readout".
tip() { named '^Quadrix readout$'; }
# "X Y" of a window's top-left corner on the screen.
corner() {
    xwininfo -id "$1" 2>/dev/null |
        awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {if (x != "") print x, y}'
}
pointer() { x getmouselocation | sed 's/x:\([0-9]*\) y:\([0-9]*\).*/\1 \2/'; }

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 3>"$work/display" &
xvfb_pid=$!
while time_left && [ ! -s "$work/display" ]; do sleep 0.05; done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
display=":$(tr -dc '0-9' <"$work/display")"
export DISPLAY=$display
# Openbox names itself on the root window (_NET_SUPPORTING_WM_CHECK) before it
# manages windows: a window mapped in between stays unmapped for good (about
# one run in two here). Its --startup command runs once it is ready.
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    openbox --sm-disable --startup "touch '$work/openbox-ready'" >"$work/openbox.log" 2>&1 &
wm_pid=$!
wait_for "window manager" ls "$work/openbox-ready" >/dev/null
say "Xvfb on $DISPLAY with openbox"

(
    cd "$work" || exit 1
    exec env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/runtime" \
        QT_QPA_PLATFORM=xcb "$program"
) >"$work/quadrix.log" 2>&1 &
app_pid=$!
main=$(wait_for "main window" named '^Trevalis Quadrix - Calcolo Antenne a Telaio$') || exit 1
x windowactivate --sync "$main" || fail "could not activate the main window"

# The example, typed and computed as in scripts/e2e.sh.
type_then() {
    x type --delay 15 "$1" || fail "could not type $1"
    shift
    x key --delay 15 "$@" || fail "could not press $*"
}
type_then 7 Tab
type_then 76 Tab
type_then 5 Tab
type_then 0.5 Return Tab Tab Tab
type_then 360 Tab space Tab Tab Tab
type_then 10 Tab space
say "typed the example and computed"

# A shown menu popup: an override-redirect window of the program other than
# the one given.
popup() {
    local id
    for id in $(x search --onlyvisible --name '' 2>/dev/null); do
        [ "$id" != "${1:-}" ] || continue
        xwininfo -id "$id" 2>/dev/null | grep -q 'Override Redirect State: yes' && { echo "$id"; return 0; }
    done
    return 1
}
# retry WHAT SECONDS ACTION CHECK...: ACTION (a command in one word), then
# CHECK until it prints something, given SECONDS; ACTION again if not.
retry() {
    local what=$1 seconds=$2 action=$3 out until
    shift 3
    while time_left; do
        $action
        until=$((SECONDS + seconds))
        while [ "$SECONDS" -le "$until" ] && time_left; do
            out=$("$@" 2>/dev/null) && [ -n "$out" ] && { echo "$out"; return 0; }
            sleep 0.05
        done
    done
    fail "no $what within $limit s"
}
click_bar() { x mousemove --window "$main" 12 9 click 1 || fail "could not click the menu bar"; }
press_right() { x key Right || fail "could not press Right"; }

# Visualizza > Grafico: the menu bar's first title, then Right and Return,
# each once the menu it needs is shown.
file_popup=$(retry "File menu" 5 click_bar popup) || exit 1
retry "View menu" 10 press_right popup "$file_popup" >/dev/null || exit 1
x key Return || fail "could not choose Grafico"
graph=$(wait_for "graph window" named '^Quadrix - Grafico$') || exit 1
x windowactivate --sync "$graph" 2>/dev/null
read -r gx gy < <(corner "$graph")
gw=$(xwininfo -id "$graph" | awk '/Width:/ {print $NF}')
gh=$(xwininfo -id "$graph" | awk '/Height:/ {print $NF}')
say "graph window $graph at $gx,$gy, ${gw}x$gh"

# check_jumps FROM_X FROM_Y: the pointer enters at (FROM_X, FROM_Y) of the
# graph, the tip comes up, then three jumps of 30 px down each land on it.
check_jumps() {
    local px=$(($1)) py=$(($2)) before after i
    x mousemove $((gx + px)) $((gy + py)) || fail "could not move the pointer"
    x mousemove $((gx + px + 1)) $((gy + py)) || fail "could not move the pointer"
    wait_for "readout tip" tip >/dev/null || exit 1
    for i in 1 2 3; do
        before=$(corner "$(tip)")
        x mousemove_relative 0 30 || fail "could not move the pointer down"
        sleep 1
        t=$(tip) || true
        [ -n "$t" ] || fail "the tip vanished after jump $i onto it (pointer $(pointer), tip was at $before)"
        after=$(corner "$t")
        [ "${after#* }" -eq $((${before#* } + 30)) ] || fail "the tip did not follow the pointer: $before -> $after"
    done
}

check_jumps "gw / 4" "gh / 4"
say "the tip stayed through three jumps onto it"
# Fast first entries: from outside the window straight in, then down.
for i in 1 2 3 4 5; do
    x mousemove $((gx + gw + 40)) $((gy + gh / 2)) || fail "could not move the pointer out"
    sleep 0.3
    [ -z "$(tip)" ] || fail "the tip stayed after the pointer left the window"
    check_jumps "gw / 3 + 10 * i" "gh / 5"
done
say "the tip came up and stayed on five fast entries"

# In the screen's bottom-right corner the tip flips above and to the left of
# the pointer and stays wholly on the screen.
read -r sw sh < <(xwininfo -root | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h}')
x windowmove "$graph" $((sw - gw - 1)) $((sh - gh - 1)) || fail "could not move the graph window"
for _ in $(seq 1 50); do
    read -r gx gy < <(corner "$graph")
    [ $((gx + gw)) -ge $((sw - 40)) ] && [ $((gy + gh)) -ge $((sh - 40)) ] && break
    sleep 0.1
done
[ $((gy + gh)) -ge $((sh - 40)) ] || fail "the graph window did not move to the screen's corner ($gx,$gy)"
# The last point of the plot before its right and bottom margins.
px=$((gx + gw - gw / 12 - 3)) py=$((gy + gh - gh / 12 - 3))
x mousemove $((px - 1)) "$py" || fail "could not move the pointer"
x mousemove "$px" "$py" || fail "could not move the pointer"
t=$(wait_for "readout tip in the corner" tip) || exit 1
read -r tx ty < <(corner "$t")
tw=$(xwininfo -id "$t" | awk '/Width:/ {print $NF}')
th=$(xwininfo -id "$t" | awk '/Height:/ {print $NF}')
if [ "$tx" -lt 0 ] || [ "$ty" -lt 0 ] || [ $((tx + tw)) -gt "$sw" ] || [ $((ty + th)) -gt "$sh" ]; then
    fail "the tip at $tx,$ty (${tw}x$th) is not wholly on the ${sw}x$sh screen"
fi
[ $((ty + th)) -le "$py" ] || fail "the tip at $tx,$ty (${tw}x$th) did not flip above the pointer at $px,$py"
say "in the screen's corner the tip (${tw}x$th at $tx,$ty) stayed on the screen, above the pointer ($px,$py)"

x key --window "$main" Escape 2>/dev/null
x windowactivate --sync "$main" 2>/dev/null && x key Escape
for _ in $(seq 1 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
stop "$app_pid"
grep -qE 'runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer' "$work/quadrix.log" &&
    fail "the program reported a sanitizer error"
app_pid=""
say "PASSED"
