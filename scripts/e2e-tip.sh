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
# Runs on a private D-Bus session bus with its accessibility bus, through
# which Visualizza > Grafico is chosen by name (scripts/atspi_check.py).
# Needs Xvfb, openbox, xdotool, xwininfo and the accessibility tools
# (scripts/deps.sh). Exits non-zero and says which step failed; a screenshot
# is left in BUILD_DIR/e2e-tip-failure.xwd. QUADRIX_E2E_SECONDS bounds the
# session against a hang (default 600).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/session.sh
. "$root/scripts/lib/session.sh"
build_arg=${1:-${QUADRIX_BUILD:-$root/build}}
build=$(cd "$build_arg" 2>/dev/null && pwd) || { echo "e2e-tip: FAILED: no build folder $build_arg" >&2; exit 1; }
program=$build/app/quadrix
work=$build/e2e-tip
session_begin e2e-tip "$work" "${QUADRIX_E2E_SECONDS:-600}"
session_shot=$build/e2e-tip-failure.xwd
session_log=$work/quadrix.log
rm -f "$session_shot"
session_need xdotool xwininfo xwd timeout /usr/bin/python3
[ -x "$program" ] || fail "$program is not built"
app_pid=""

session_on_fail() {
    local w
    echo "--- named windows on $DISPLAY ---"
    for w in $(timeout 5 xdotool search --name '.' 2>/dev/null); do
        xwininfo -id "$w" 2>/dev/null | awk -v w="$w" -F'"' '
            /xwininfo:/ {n = $2}
            /Map State:/ {split($0, m, ": "); s = m[2]}
            END {print "  " w " \"" n "\" " s}'
    done
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        echo "--- the program (pid $app_pid): $(cat "/proc/$app_pid/wchan" 2>/dev/null)," \
            "state $(awk '/^State:/ {print $2}' "/proc/$app_pid/status" 2>/dev/null) ---"
        ps -o pid,stat,etime,time,args --ppid "$app_pid" 2>/dev/null | cut -c1-150
    fi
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

session_xvfb 1024x768x24
session_dbus
session_atspi
session_openbox
say "Xvfb on $DISPLAY with openbox"

session_quadrix "$program" xcb
main=$(wait_for "main window" named '^Trevalis Quadrix - Calcolo Antenne a Telaio$') || exit 1
x windowactivate --sync "$main" || fail "could not activate the main window"

# The example, typed and computed as in scripts/e2e.sh.
type_example
say "typed the example and computed"

# Visualizza > Grafico, chosen by name over the accessibility bus.
timeout 90 /usr/bin/python3 "$root/scripts/atspi_check.py" menu Visualizza Grafico || fail "could not choose Grafico"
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
        # The tip moves with the pointer (within 10 s however busy the
        # machine), and is still there, in its place, a second later.
        until=$((SECONDS + 10))
        while :; do
            t=$(tip) || true
            after=""
            [ -n "$t" ] && after=$(corner "$t")
            [ -n "$after" ] && [ "${after#* }" -eq $((${before#* } + 30)) ] && break
            [ "$SECONDS" -lt "$until" ] || break
            sleep 0.1
        done
        [ -n "$t" ] || fail "the tip vanished after jump $i onto it (pointer $(pointer), tip was at $before)"
        [ "${after#* }" -eq $((${before#* } + 30)) ] || fail "the tip did not follow the pointer: $before -> $after"
        sleep 1
        [ "$(corner "$(tip)")" = "$after" ] ||
            fail "the tip did not stay after jump $i onto it (pointer $(pointer), tip was at $after)"
    done
}

check_jumps "gw / 4" "gh / 4"
say "the tip stayed through three jumps onto it"
# Fast first entries: from outside the window straight in, then down.
for i in 1 2 3 4 5; do
    x mousemove $((gx + gw + 40)) $((gy + gh / 2)) || fail "could not move the pointer out"
    until=$((SECONDS + 10))
    while [ -n "$(tip)" ] && [ "$SECONDS" -lt "$until" ]; do sleep 0.1; done
    [ -z "$(tip)" ] || fail "the tip stayed after the pointer left the window"
    check_jumps "gw / 3 + 10 * i" "gh / 5"
done
say "the tip came up and stayed on five fast entries"

# In the screen's bottom-right corner the tip flips above and to the left of
# the pointer and stays wholly on the screen.
read -r sw sh < <(xwininfo -root | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w, h}')
x windowmove "$graph" $((sw - gw - 1)) $((sh - gh - 1)) || fail "could not move the graph window"
while time_left; do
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
session_stop "$app_pid"
grep -qE 'runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer' "$work/quadrix.log" &&
    fail "the program reported a sanitizer error"
app_pid=""
session_app_pid=""
say "PASSED"
