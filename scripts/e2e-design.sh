#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# An end-to-end session of the "Progetto da banda" window: the real quadrix
# on Xvfb (platform xcb), real key events through xdotool, the state read
# over the accessibility bus (AT-SPI).
#
#   start; type 12 turns into the main window; open View > "Progetto da
#   banda..." by name (scripts/atspi_check.py walks the menu with the keys);
#   type the tropical bands (2300-5060 kHz) and a 7-150 pF capacitor into its
#   fields; press Cerca; wait for the search to end with designs in the
#   table; choose the first; press "Usa questo progetto"; check that the main
#   window's six inputs hold the design's turns, edge, spacing, wire and the
#   capacitor, and that its inductance and both real frequencies are
#   computed; press Ctrl+Shift+Backspace in the main window and check that
#   the 12 turns are back and the rest empty; leave through File > Esci.
#
# Every step waits for the state it needs and gives its key again when it had
# no effect (scripts/atspi_design.py and atspi_check.py wait on the bus).
#
# Usage: scripts/e2e-design.sh [BUILD_DIR]   (default: $QUADRIX_BUILD or build/)
#   QUADRIX_E2E_SECONDS    bound of the whole session, against a hang (default 120)
# Needs quadrix built in BUILD_DIR and the tools of scripts/deps.sh. Exits
# non-zero and says which step failed; a screenshot of the display at that
# moment is left in BUILD_DIR/e2e-design-failure.xwd (xwud -in FILE).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/session.sh
. "$root/scripts/lib/session.sh"

build_arg=${1:-${QUADRIX_BUILD:-$root/build}}
if ! build=$(cd "$build_arg" 2>/dev/null && pwd); then
    echo "e2e-design: FAILED: no build folder $build_arg" >&2
    exit 1
fi
program=$build/app/quadrix
python=/usr/bin/python3
work=$build/e2e-design

session_begin e2e-design "$work" "${QUADRIX_E2E_SECONDS:-120}"
session_shot=$build/e2e-design-failure.xwd
session_log=$work/quadrix.log
rm -f "$session_shot"
session_need xdotool xwd xwininfo timeout setsid "$python"
[ -x "$program" ] || fail "$program is not built"

session_xvfb 1280x1024x24
session_dbus
session_atspi
say "Xvfb on $DISPLAY"
baseline=$(x search --onlyvisible --name '' 2>/dev/null | sort)

# window_of REGEX: the id of a shown top-level window (not a menu) whose
# title matches REGEX.
window_of() {
    local id
    for id in $(x search --onlyvisible --name '' 2>/dev/null); do
        grep -qx "$id" <<<"$baseline" && continue
        [ "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Override Redirect State: *//p')" = no ] || continue
        x getwindowname "$id" 2>/dev/null | grep -qE "$1" && { echo "$id"; return 0; }
    done
    return 1
}

wait_window() { wait_for "$2" window_of "$1"; }

atspi() {
    timeout 90 "$python" "$root/scripts/atspi_check.py" "$@" || fail "accessibility bus: $*"
}
design() {
    timeout 90 "$python" "$root/scripts/atspi_design.py" "$@" || fail "accessibility bus, design window: $*"
}

# type_into WINDOW NAME TEXT: the keyboard to WINDOW, the focus to its field
# NAME, its text selected and replaced by TEXT typed key by key; again until
# the field holds TEXT.
type_into() {
    local tries
    for tries in 1 2 3; do
        x windowfocus --sync "$1" || fail "could not give the keyboard to window $1"
        design focus "$2"
        x key ctrl+a || fail "could not select the text of $2"
        x type --delay 15 "$3" || fail "could not type $3"
        QUADRIX_ATSPI_SECONDS=5 timeout 30 "$python" "$root/scripts/atspi_design.py" text "$2" "$3" \
            >/dev/null 2>&1 && return 0
        say "\"$2\" does not hold \"$3\" yet (try $tries): typed again"
    done
    fail "\"$2\" does not hold \"$3\""
}

# ---- the program -----------------------------------------------------------

session_quadrix "$program" xcb

caption='Trevalis Quadrix - Calcolo Antenne a Telaio'
main=$(wait_window "^$caption\$" "main window") || exit 1
say "main window $main is shown"

# What the design will replace, and the undo bring back: 12 turns, typed.
turns_field='Telaio, Numero spire'
atspi active
x type --delay 15 12 || fail "could not type 12"
atspi text "$turns_field" 12

# ---- the design window -----------------------------------------------------

atspi menu Visualizza "Progetto da banda..."
window=$(wait_window '^Progetto da banda$' "design window") || exit 1
say "design window $window is open"
type_into "$window" 'Banda, frequenza minima [kHz]' 2300
type_into "$window" 'Banda, frequenza massima [kHz]' 5060
type_into "$window" 'Condensatore, capacità massima [pF]' 150
type_into "$window" 'Condensatore, capacità minima [pF]' 7
say "typed the band and the capacitor"

atspi press Cerca
mapfile -t first < <(design designs)
[ "${#first[@]}" -eq 4 ] || fail "the first design's cells were not read"
say "the search ended; first design: ${first[0]} turns, edge ${first[1]} cm, spacing ${first[2]} mm, wire ${first[3]} mm"
design select 0
atspi press "Usa questo progetto"

# ---- the main window -------------------------------------------------------

atspi text "$turns_field" "${first[0]}"
atspi text 'Telaio, Lato telaio [cm]' "${first[1]}"
atspi text 'Telaio, Distanza spire centro-centro [mm]' "${first[2]}"
atspi text 'Telaio, Diametro filo [mm]' "${first[3]}"
atspi text 'Frequenza minima, Capacità max [pF]' 150
atspi text 'Frequenza massima, Capacità min [pF]' 7
# The three calculations ran: a number in each of their fields.
computed() {
    local name
    for name in 'Telaio, Induttanza L [µH]' 'Frequenza minima, Frequenza, dato reale [kHz]' \
        'Frequenza massima, Frequenza, dato reale [kHz]'; do
        "$python" "$root/scripts/atspi_check.py" dump 2>/dev/null |
            grep -F "text '$name'" | grep -qE "'[0-9]+\.[0-9]+'\$" || return 1
    done
    echo computed
}
wait_for "the inductance and both real frequencies" computed >/dev/null
say "the main window holds the design and its three results"

# ---- the undo --------------------------------------------------------------

undone() {
    QUADRIX_ATSPI_SECONDS=3 timeout 30 "$python" "$root/scripts/atspi_check.py" text "$turns_field" 12 \
        >/dev/null 2>&1 &&
        QUADRIX_ATSPI_SECONDS=3 timeout 30 "$python" "$root/scripts/atspi_check.py" text 'Telaio, Lato telaio [cm]' '' \
            >/dev/null 2>&1
}
for tries in 1 2 3; do
    atspi active
    x key ctrl+shift+BackSpace || fail "could not press Ctrl+Shift+Backspace"
    undone && break
    [ "$tries" = 3 ] && fail "Ctrl+Shift+Backspace did not bring the 12 turns back"
    say "the fill is not undone yet (try $tries): the key again"
done
atspi text 'Frequenza minima, Capacità max [pF]' ''
atspi text 'Telaio, Induttanza L [µH]' ''
say "Ctrl+Shift+Backspace brought the form back"

atspi menu File Esci
session_quadrix_ended "File > Esci"
say "passed"
