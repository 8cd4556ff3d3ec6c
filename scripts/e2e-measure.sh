#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The loop on the bench, end to end, in the real quadrix window on a private
# Xvfb display (platform xcb), with real key and mouse events:
#
#   write a one-port Touchstone file of a parallel tank that resonates like
#   the example loop with 100 pF on its capacitor and 15 pF of stray
#   capacitance, Q 120 (the loop's inductance and self-capacitance from
#   quadrix-cli --refined); type the example; open the refined estimates
#   window; "Apri misura...", the file typed into Qt's file dialog, "100"
#   typed as the capacitor's setting; read over the accessibility bus
#   (AT-SPI) the measured resonance (within 0.1 %), its Q (within 3 %) and
#   the stray capacitance that explains it (as quadrix-cli --measured gives
#   it, within 1 pF of the tank's); open the graph,
#   check that no pixel has the measured point's colour, open its context
#   menu with Shift+F10 and choose "Mostra misura" in it by name; then the point's
#   cross must show in its colour; exit with File > Esci, status 0.
#
# Menu items are chosen by name (scripts/atspi_check.py, and
# scripts/atspi_measure.py for the context menu). Every step waits for the
# state it needs (a window shown or gone, a cell's figure, the picture's
# pixels) and gives its key or click again when it had no effect.
#
# Usage: scripts/e2e-measure.sh [BUILD_DIR]   (default: $QUADRIX_BUILD or build/)
#   QUADRIX_E2E_SECONDS    bound of the whole session, against a hang (default 300)
# Needs quadrix and quadrix-cli built in BUILD_DIR and the tools of
# scripts/deps.sh. Exits non-zero and says which step failed; a screenshot of
# the display at that moment is left in BUILD_DIR/e2e-measure-failure.xwd.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/session.sh
. "$root/scripts/lib/session.sh"
build_arg=${1:-${QUADRIX_BUILD:-$root/build}}
build=$(cd "$build_arg" 2>/dev/null && pwd) || { echo "e2e-measure: FAILED: no build folder $build_arg" >&2; exit 1; }
program=$build/app/quadrix
cli=$build/cli/quadrix-cli
python=/usr/bin/python3
work=$build/e2e-measure
session_begin e2e-measure "$work" "${QUADRIX_E2E_SECONDS:-300}"
session_shot=$build/e2e-measure-failure.xwd
session_log=$work/quadrix.log
rm -f "$session_shot"
session_need xdotool xwd xwininfo timeout "$python"
for file in "$program" "$cli"; do
    [ -x "$file" ] || fail "$file is not built"
done
app_pid=""
export QUADRIX_ATSPI_SECONDS=60

session_on_fail() {
    local w
    echo "--- named windows on $DISPLAY ---"
    for w in $(timeout 5 xdotool search --onlyvisible --name '.' 2>/dev/null); do
        echo "  $w \"$(timeout 5 xdotool getwindowname "$w" 2>/dev/null)\""
    done
}

# ---- the measurement file ------------------------------------------------

example=(--turns 7 --edge 76 --spacing 5 --wire 0.5 --cmax 360 --cmin 10)
"$cli" "${example[@]}" --refined >"$work/refined.json" || fail "quadrix-cli --refined failed"
measured=$work/loop.s1p
# A parallel tank: the loop's high-frequency inductance across the
# capacitor's 100 pF, 15 pF of stray and the winding's own capacitance, with
# the parallel resistance that gives Q 120. Version 1, Z normalised to 50 ohm.
read -r f0_kHz < <("$python" - "$work/refined.json" "$measured" <<'PY'
import json, math, sys
loop = json.load(open(sys.argv[1]))
L = loop["inductance_hf_uH"] * 1e-6
C = (100 + 15 + loop["self_capacitance_pF"]) * 1e-12
f0 = 1 / (2 * math.pi * math.sqrt(L * C))
R = 120 * 2 * math.pi * f0 * L
with open(sys.argv[2], "w") as out:
    out.write("! a parallel tank: L %.6g H, C %.6g F, R %.6g ohm\n# MHz Z RI R 50\n" % (L, C, R))
    for i in range(801):
        f = f0 * (0.8 + 0.4 * i / 800)
        w = 2 * math.pi * f
        z = 1 / (1 / R + 1j * (w * C - 1 / (w * L)))
        out.write("%.9f %.9e %.9e\n" % (f / 1e6, z.real / 50, z.imag / 50))
print("%.6f" % (f0 / 1000))
PY
) || fail "could not write $measured"
[ -s "$measured" ] || fail "could not write $measured"
say "wrote $measured: a parallel tank at $f0_kHz kHz, Q 120"

# ---- the display and the program ------------------------------------------

session_xvfb 1024x768x24
session_dbus
session_atspi
say "Xvfb on $DISPLAY"

session_quadrix "$program" xcb

named() { x search --onlyvisible --name "$1" | head -n 1; }
atspi() { timeout 120 "$python" "$root/scripts/atspi_check.py" "$@" || fail "accessibility bus: $*"; }
measure() { timeout 120 "$python" "$root/scripts/atspi_measure.py" "$@" || fail "accessibility bus: $*"; }
# closed REGEX WHAT: until no shown window's title matches REGEX.
closed() {
    while time_left; do
        [ -z "$(named "$1")" ] && return 0
        sleep 0.05
    done
    fail "$2 did not close"
}
# answer REGEX WHAT TEXT: types TEXT into the window titled REGEX, then
# Return, until the window has closed (again when a key went astray).
answer() {
    local id tries=0
    while time_left; do
        id=$(wait_for "$2" named "$1") || exit 1
        x windowfocus --sync "$id" || fail "could not focus the $2"
        if [ "$tries" -gt 0 ] || [ -n "$3" ]; then
            x key ctrl+a || fail "could not select in the $2"
        fi
        [ -z "$3" ] || x type --delay 15 "$3" || fail "could not type $3"
        x key Return || fail "could not press Return"
        for _ in $(seq 1 100); do
            [ -z "$(named "$1")" ] && return 0
            sleep 0.1
        done
        tries=$((tries + 1))
        echo "e2e-measure: the $2 stayed 10 s after Return: typed again" >&2
    done
    fail "the $2 did not close"
}

caption='Trevalis Quadrix - Calcolo Antenne a Telaio'
main=$(wait_for "main window" named "^$caption\$") || exit 1
say "main window $main is shown"
atspi active

# The example, typed and computed as in scripts/e2e.sh.
type_example
atspi text "Frequenza massima, Frequenza, dato teorico [kHz]" "4705.720"
say "typed the example and computed"

# ---- the measurement in the refined window ----------------------------------

refined=""
while time_left && [ -z "$refined" ]; do
    atspi menu Visualizza "Stime raffinate"
    for _ in $(seq 1 100); do
        refined=$(named '^Stime raffinate$') && [ -n "$refined" ] && break
        sleep 0.1
    done
done
[ -n "$refined" ] || fail "no refined estimates window"
say "refined estimates window $refined is open"

atspi press "Apri misura..."
answer '^(Apri|Open)$' "file dialog" "$measured"
answer '^Condensatore nella misura$' "capacitor question" 100
say "opened $measured with the capacitor at 100 pF"

window="Stime raffinate"
column="Stima raffinata"
got=$(measure near "$window" "Risonanza parallela" "$column" "$f0_kHz" 0.1%) || exit 1
say "the measured parallel resonance: $got kHz (the tank's: $f0_kHz kHz)"
got=$(measure near "$window" "Q misurato (larghezza a -3 dB)" "$column" 120 3%) || exit 1
say "its Q from the -3 dB width: $got (the tank's: 120)"
# The stray capacitance: as quadrix-cli --measured gives it for the same
# file, and near the tank's 15 pF (the model takes the loop's inductance at
# the resonance, a few parts in a thousand from the one the tank was made of).
"$cli" --measured "$measured" "${example[@]}" --measured-pf 100 >"$work/measured.json" ||
    fail "quadrix-cli --measured failed"
stray=$("$python" -c 'import json, sys; print(json.load(open(sys.argv[1]))["loop"]["stray_capacitance_pF"])' \
    "$work/measured.json") || fail "no stray capacitance in quadrix-cli's JSON"
got=$(measure near "$window" "Capacità parassita che spiega la misura" "$column" "$stray" 0.0006) || exit 1
[ "$("$python" -c 'import sys; print(abs(float(sys.argv[1]) - 15) <= 1)' "$got")" = True ] ||
    fail "the stray capacitance $got pF is not within 1 pF of the tank's 15 pF"
say "the stray capacitance that explains it: $got pF, as quadrix-cli's (the tank's: 15)"

# ---- the measured point over the graph ------------------------------------

# Closed, so that nothing covers the graph's picture; the measurement stays.
atspi press Chiudi
closed '^Stime raffinate$' "the refined estimates window"

graph=""
while time_left && [ -z "$graph" ]; do
    atspi menu Visualizza Grafico
    for _ in $(seq 1 100); do
        graph=$(named '^Quadrix - Grafico$') && [ -n "$graph" ] && break
        sleep 0.1
    done
done
[ -n "$graph" ] || fail "no graph window"
say "graph window $graph is open"

# marks: how many pixels of the graph window have the measured point's
# colour (#00a0ff, graph/measuredpoint.h), from a picture of the window, and
# how many are not black (the picture is drawn).
marks() {
    xwd -id "$graph" -silent -out "$work/graph.xwd" || return 1
    "$python" - "$work/graph.xwd" <<'PY'
import array, struct, sys
data = open(sys.argv[1], "rb").read()
header = struct.unpack(">25I", data[:100])  # XWDFileHeader: 25 big-endian words
size, width, height, order, bpp, line = header[0], header[4], header[5], header[7], header[11], header[12]
if bpp != 32 or line % 4:
    sys.exit("a picture of %d bits per pixel" % bpp)
start = size + header[19] * 12  # the header and the window's name, then the colour map
pixels = array.array("I", data[start:start + height * line])
if (order == 0) != (sys.byteorder == "little"):
    pixels.byteswap()
mark = drawn = 0
for y in range(height):
    for value in pixels[y * line // 4:y * line // 4 + width]:
        value &= 0xFFFFFF
        mark += value == 0x00A0FF
        drawn += value != 0
print(mark, drawn)
PY
}
drawn=0
while time_left; do
    read -r before drawn < <(marks) || fail "no picture of the graph window"
    [ "$drawn" -gt 1000 ] && break
    sleep 0.1
done
[ "$drawn" -gt 1000 ] || fail "the graph window was not drawn"
[ "$before" -eq 0 ] || fail "$before pixels of the graph have the measured point's colour before it is shown"

shown=0
while time_left && [ "$shown" -eq 0 ]; do
    # The graph's context menu from the keyboard: Shift+F10.
    x windowfocus --sync "$graph" || fail "could not focus the graph window"
    measure context shift+F10 "Mostra misura"
    for _ in $(seq 1 50); do
        read -r shown drawn < <(marks) || fail "no picture of the graph window"
        [ "$shown" -gt 0 ] && break
        sleep 0.2
    done
    [ "$shown" -gt 0 ] || echo "e2e-measure: no measured point 10 s after Mostra misura: the menu again" >&2
done
[ "$shown" -ge 8 ] || fail "only $shown pixels of the measured point's colour: no cross"
say "the graph shows the measured point: $shown pixels of its colour, none before"

# ---- the end ---------------------------------------------------------------

atspi menu File Esci
session_quadrix_ended "File > Esci"
say "PASSED"
