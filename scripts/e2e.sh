#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One end-to-end session of the real quadrix window, driven by real key and
# mouse events through xdotool, on a private display: Xvfb (platform xcb) or
# weston in a window of Xvfb (platform wayland, scripts/e2e-wayland.sh).
#
#   start, check over the accessibility bus (AT-SPI) that every field,
#   button and group box has its Italian name, type the example inputs field
#   by field (the edge first as "76,5", whose accessible description must say
#   how it is read), compute the coil, copy the inductance with Ctrl+A Ctrl+C
#   (read back with xclip; xcb), compute both ends of the tuning range, open
#   the graph (and show its readout tip; wayland), read the refined estimates
#   window, save a report (Italian; Qt's file dialog speaks Italian), copy the
#   whole report with Ctrl+Shift+C (xcb), print it to a PDF through the print
#   dialog, open it again, switch to English, check the English names, save a
#   second report, find the about box's web address as a link on the
#   accessibility bus, exit with File > Exit.
#
# Menu items are chosen by name: scripts/atspi_check.py reads the menus over
# the accessibility bus and walks them with the keys. Every step waits for
# the state it needs (a window shown or gone, a menu open, a field's text)
# and gives its key or click again when it had no effect.
#
# Then it checks the bytes of both saved reports against quadrix-cli's output
# for the same inputs (and the first one against the golden example report),
# the text of the printed PDF against quadrix-cli's PDF of the same report,
# that the program ended by itself with status 0 and that no window, client
# or process of it is left.
#
# Usage: scripts/e2e.sh [BUILD_DIR]     (default: $QUADRIX_BUILD or build/)
#   QUADRIX_E2E_PLATFORM   xcb (default) or wayland
#   QUADRIX_E2E_SECONDS    bound of the whole session, against a hang (default 600)
#   QUADRIX_E2E_WRAPPER    a command with options to run the program under
# Needs the programs quadrix and quadrix-cli built in BUILD_DIR and the tools
# of scripts/deps.sh. Exits non-zero and says which step failed; a screenshot
# of the display at that moment is left in BUILD_DIR/e2e[-wayland]-failure.xwd
# (view it with `xwud -in`).
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=scripts/lib/session.sh
. "$root/scripts/lib/session.sh"

platform=${QUADRIX_E2E_PLATFORM:-xcb}
case $platform in
xcb) suffix="" ;;
wayland) suffix=-wayland ;;
*) echo "e2e: FAILED: QUADRIX_E2E_PLATFORM is $platform, not xcb or wayland" >&2; exit 1 ;;
esac
build_arg=${1:-${QUADRIX_BUILD:-$root/build}}
if ! build=$(cd "$build_arg" 2>/dev/null && pwd); then
    echo "e2e: FAILED: no build folder $build_arg" >&2
    exit 1
fi
program=$build/app/quadrix
cli=$build/cli/quadrix-cli
golden=$root/tests/report/golden/example_it.txt
python=/usr/bin/python3
work=$build/e2e$suffix

session_begin "e2e$suffix" "$work" "${QUADRIX_E2E_SECONDS:-600}"
session_shot=$build/e2e$suffix-failure.xwd
session_log=$work/quadrix.log
rm -f "$session_shot"
mkdir -p "$work/expected"
session_need xdotool xwd xlsclients xwininfo xprop timeout cmp xclip iconv setsid pdftotext "$python"
for file in "$program" "$cli"; do
    [ -x "$file" ] || fail "$file is not built"
done
app_pid=""

session_on_fail() {
    local pid
    echo "shown windows:"
    shown_windows | sed 's/^/  /'
    for pid in $(pgrep -s 0 -x 'weston|quadrix|Xvfb'); do
        echo "process $pid $(cat "/proc/$pid/comm" 2>/dev/null): state" \
            "$(awk '/^State:/ {print $2}' "/proc/$pid/status" 2>/dev/null), waits in $(cat "/proc/$pid/wchan" 2>/dev/null)"
    done
}

say "build: $build, platform $platform"
session_xvfb 1024x768x24
session_dbus
session_atspi
if [ "$platform" = wayland ]; then
    session_need weston-screenshooter
    session_weston 1024x768
    export QUADRIX_WESTON_WINDOW=$session_weston_window
    # Keys go to the X window that has the focus: weston's, for good.
    x windowfocus --sync "$session_weston_window" || fail "could not focus weston's window"
    say "weston on $WAYLAND_DISPLAY in Xvfb $DISPLAY"
else
    say "Xvfb on $DISPLAY"
fi

# Windows of the server itself, there before any client.
baseline=$(x search --onlyvisible --name '' 2>/dev/null | sort)

# shown_windows: "ID<TAB>TITLE" of every top-level window of the program
# (no menus, no tips): X windows without override-redirect on xcb, weston's
# xdg_toplevel surfaces under Wayland.
shown_windows() {
    local id
    if [ "$platform" = wayland ]; then
        weston_scene | sed -n "
            s/.*role xdg_toplevel, PID [0-9]*, surface ID \([0-9]*\), top-level window '\(.*\)' of .*/\1\t\2/p;
            s/.*role xdg_toplevel, PID [0-9]*, surface ID \([0-9]*\), top-level window of .*/\1\t/p"
        return 0
    fi
    for id in $(x search --onlyvisible --name '' 2>/dev/null); do
        grep -qx "$id" <<<"$baseline" && continue
        [ "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Override Redirect State: *//p')" = no ] || continue
        printf '%s\t%s\n' "$id" "$(x getwindowname "$id" 2>/dev/null)"
    done
}

# window_of REGEX: the id of a shown window whose title matches REGEX.
window_of() {
    shown_windows | awk -F'\t' -v r="$1" '$2 ~ r {print $1; found = 1; exit} END {exit !found}'
}

program_running() { [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null; }

# wait_window REGEX WHAT: prints the window's id once it is shown.
wait_window() {
    local id
    while time_left; do
        program_running || fail "the program ended while waiting for the $2"
        id=$(window_of "$1") && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no $2 within $session_limit s"
}

# wait_closed REGEX WHAT: until no window whose title matches REGEX is shown.
# (By title: weston's surface numbers are used again for the next window.)
wait_closed() {
    while time_left; do
        window_of "$1" >/dev/null || return 0
        sleep 0.05
    done
    fail "$2 did not close"
}

# no_dialog: no window of the program is up but the main window and the
# secondary windows it keeps beside it (graph, refined estimates): no modal
# box, file dialog or about box that would take the keys.
no_dialog() {
    ! shown_windows | cut -f2 |
        grep -qvxE "$caption.*|Quadrix - Grafico|Stime raffinate|Refined estimates"
}

wait_no_dialog() {
    while time_left; do
        program_running || fail "the program ended while waiting for $1 to go"
        no_dialog && return 0
        sleep 0.05
    done
    fail "$1 was still shown after $session_limit s"
}

# focus ID WHAT: gives the window the keyboard (under weston: a click on the
# middle of its title bar).
focus() {
    local geometry
    if [ "$platform" = wayland ]; then
        geometry=$(weston_scene | awk -v id="$1" '
            $0 ~ "surface ID " id "," {want = 1; next}
            want && /position:/ {gsub(/[(),>-]/, " "); print $2, $3, $4; exit}')
        [ -n "$geometry" ] || fail "$2 is not in weston's scene"
        read -r gx gy gright <<<"$geometry"
        x mousemove --window "$session_weston_window" $(((gx + gright) / 2)) $((gy + 14)) click 1 \
            mousemove --window "$session_weston_window" 1 1 || fail "could not click $2"
    else
        x windowfocus --sync "$1" || fail "could not give the keyboard focus to $2"
    fi
}

# picture NAME WHAT: a picture of the display in $work/NAME.png (weston's
# screenshooter) or $work/NAME.xwd (xwd).
picture() {
    local png
    if [ "$platform" = wayland ]; then
        rm -f "$work"/wayland-screenshot-*.png
        (cd "$work" && timeout 20 weston-screenshooter) || fail "weston-screenshooter could not take $2"
        png=$(find "$work" -maxdepth 1 -name 'wayland-screenshot-*.png' | head -n 1)
        [ -s "$png" ] || fail "weston-screenshooter left no picture of $2"
        mv "$png" "$work/$1.png"
    else
        xwd -root -silent -out "$work/$1.xwd" || fail "xwd could not take $2"
    fi
}

# atspi WHAT...: asks the program over the accessibility bus
# (scripts/atspi_check.py WHAT...).
atspi() {
    timeout 90 "$python" "$root/scripts/atspi_check.py" "$@" || fail "accessibility bus: $*"
}

# menu MENU ITEM: chooses ITEM of MENU, by name, once no dialog is up.
menu() {
    wait_no_dialog "a dialog"
    atspi menu "$1" "$2"
}

# open_window MENU ITEM REGEX WHAT: chooses ITEM of MENU, a command that
# shows a window (again: it only raises a shown one), until the window whose
# title matches REGEX is shown, given 30 s each time; prints its id.
open_window() {
    local id until
    while time_left; do
        menu "$1" "$2"
        until=$((SECONDS + 30))
        while [ "$SECONDS" -lt "$until" ] && time_left; do
            program_running || fail "the program ended while waiting for the $4"
            id=$(window_of "$3") && { echo "$id"; return 0; }
            sleep 0.1
        done
        echo "e2e: no $4 30 s after $1 > $2: chosen again" >&2
    done
    fail "no $4 within $session_limit s"
}

# clipboard_is TEXT WHAT: the clipboard holds exactly TEXT.
clipboard_is() {
    local got
    got=$(timeout 10 xclip -o -selection clipboard 2>/dev/null)
    [ "$got" = "$1" ] || fail "the clipboard holds \"$got\", not $2 \"$1\""
}

# press_in REGEX WHAT KEY: KEY in the window titled REGEX, which then closes.
press_in() {
    local id
    id=$(wait_window "$1" "$2") || exit 1
    focus "$id" "the $2"
    x key "$3" || fail "could not press $3"
    wait_closed "$1" "the $2"
}

# choose_file TITLE PATH: types PATH into Qt's file dialog and accepts it.
choose_file() {
    local dialog
    dialog=$(wait_window "^$1\$" "\"$1\" file dialog") || exit 1
    focus "$dialog" "the file dialog"
    x key ctrl+a || fail "could not select the proposed name"
    x type --delay 15 "$2" || fail "could not type $2"
    x key Return || fail "could not press Return"
    wait_closed "^$1\$" "the file dialog"
}

# save_report PATH TITLE: File > Save..., PATH into the file dialog called
# TITLE, confirmation, new caption.
save_report() {
    menu File "$3"
    choose_file "$2" "$1"
    press_in '^quadrix$' "\"Salvato in\" message box" Return
    wait_window "^$caption - $(basename "$1")\$" "caption naming $(basename "$1")" >/dev/null || exit 1
    [ -s "$1" ] || fail "$1 was not written"
}

# ---- the program -----------------------------------------------------------

# The program writes nothing of its own, but Qt's file dialog remembers its
# last folder: keep that inside the session's folder.
# A wrapper such as "valgrind --error-limit=no" may be given in
# QUADRIX_E2E_WRAPPER: a command with its options, split into words.
# shellcheck disable=SC2086
session_quadrix "$program" "$platform" ${QUADRIX_E2E_WRAPPER:-}

caption='Trevalis Quadrix - Calcolo Antenne a Telaio'
main=$(wait_window "^$caption\$" "main window") || exit 1
say "main window $main is shown"

# ---- the session -----------------------------------------------------------

atspi names it
say "every field, button and group box has its Italian name"

atspi active
# The focus starts in the number of turns; Tab follows the template order.
# Enter in an edit field presses the default button "Calcola Induttanza";
# space presses the button that holds the focus.
type_then 7 Tab
# The edge as an Italian writes it: read as 76, and the field says so.
x type --delay 15 "76,5" || fail "could not type 76,5"
edge='Telaio, Lato telaio [cm]'
atspi description "$edge" "Letto come 76: il separatore decimale è il punto (76.5), non la virgola."
x key ctrl+a || fail "could not select the edge"
type_then 76 Tab
atspi description "$edge" ""
say "the edge \"76,5\" was described as read as 76"
type_then 5 Tab
type_then 0.5 Return Tab Tab          # inductance computed; into it
atspi text 'Telaio, Induttanza L [µH]' "114.390"
if [ "$platform" = xcb ]; then
    x key ctrl+a ctrl+c || fail "could not copy the inductance"
    clipboard_is "114.390" "the inductance"
    say "copied the inductance with the keyboard"
fi
x key Tab || fail "could not press Tab"  # on to Cmax
type_then 360 Tab space Tab Tab Tab  # lowest frequency computed; on to Cmin
type_then 10 Tab space               # highest frequency computed
atspi text "Frequenza massima, Frequenza, dato teorico [kHz]" "4705.720"
say "typed the example and computed"
atspi labels
say "every editable field is labelled by its caption; no name holds a tab; the never-shown fields are out of sight"

graph=$(open_window Visualizza Grafico '^Quadrix - Grafico$' "graph window") || exit 1
say "graph window $graph is open"
atspi graph
say "the graph window describes its ranges, and Right arrow moved the announced readout"

# The readout tip under weston (the xcb sessions show it in e2e-tip.sh): a
# popup of the graph window while the pointer is over the plot, gone when
# the pointer has left.
if [ "$platform" = wayland ]; then
    read -r gx gy gright gbottom < <(weston_scene | awk -v id="$graph" '
        $0 ~ "surface ID " id "," {want = 1; next}
        want && /position:/ {gsub(/[(),>-]/, " "); print $2, $3, $4, $5; exit}')
    tip() { weston_scene | grep -c 'role xdg_popup' | grep -v '^0$'; }
    shown=""
    for step in 0 1 2 3 4 5 6 7 8 9; do
        x mousemove --window "$session_weston_window" $(((gx + gright) / 2 + step)) $(((gy + gbottom) / 2)) ||
            fail "could not move the pointer"
        shown=$(tip) && break
        sleep 0.5
    done
    [ -n "$shown" ] || fail "no readout tip over the graph"
    x mousemove --window "$session_weston_window" 1 1 || fail "could not move the pointer"
    while time_left && tip >/dev/null; do sleep 0.1; done
    tip >/dev/null && fail "the readout tip stayed after the pointer left the graph"
    say "the graph's readout tip came and went with the pointer"
fi
picture graph "the main window and the graph"

# The refined estimates beside the main window's figures, read over the
# accessibility bus as a screen reader would; then the window is closed.
open_window Visualizza "Stime raffinate" '^Stime raffinate$' "refined estimates window" >/dev/null || exit 1
atspi cell "Stime raffinate" "Induttanza" "Calcolo Quadrix" "114.390"
atspi cell "Stime raffinate" "Induttanza" "Stima raffinata" "120.277"
atspi cell "Stime raffinate" "Induttanza" "Differenza [%]" "+5.1"
atspi rows "Stime raffinate"
atspi press Chiudi
wait_closed '^Stime raffinate$' "the refined estimates window"
say "the refined estimates window read the inductances 114.390 and 120.277 µH"

report_it=$work/session-it.txt
save_report "$report_it" "Salva come" "Salva..."
say "saved $report_it"

if [ "$platform" = xcb ]; then
    # The whole report on the clipboard: the saved file's text, as UTF-8 with
    # plain line ends.
    atspi active
    x key ctrl+shift+c || fail "could not press Ctrl+Shift+C"
    timeout 10 xclip -o -selection clipboard >"$work/clipboard.txt" 2>/dev/null || fail "could not read the clipboard"
    iconv -f WINDOWS-1252 -t UTF-8 "$report_it" | tr -d '\r' >"$work/expected/clipboard.txt"
    cmp -s "$work/clipboard.txt" "$work/expected/clipboard.txt" || {
        diff "$work/expected/clipboard.txt" "$work/clipboard.txt" | head -n 20 >&2
        fail "Ctrl+Shift+C did not copy the report as saved"
    }
    say "copied the whole report with Ctrl+Shift+C"
fi

# Printed: with no printer the print dialog proposes ~/quadrix.pdf.
printed=$work/home/quadrix.pdf
menu File "Stampa..."
press_in '^(Stampa|Print)$' "print dialog" Return
press_in '^quadrix$' "\"Stampato su\" message box" Return
[ -s "$printed" ] || fail "nothing was printed to $printed"
say "printed to $printed"

menu File "Apri..."
choose_file "Apri" "$report_it"
say "opened it again"

menu Visualizza English
atspi names en
say "every field, button and group box has its English name"
report_en=$work/session-en.txt
save_report "$report_en" "Save As" "Save..."
say "switched to English and saved $report_en"

# The about box: its web address is a link named by the address.
menu "?" "Info..."
atspi link "https://quadrix.example.org/"
atspi about "About Quadrix"
atspi press OK
wait_no_dialog "the about box"
say "the about box's web address is a link on the accessibility bus"

menu File Exit
session_quadrix_ended "File > Exit"
say "the program ended with status 0"
if [ -s "$work/quadrix.log" ]; then
    echo "--- output of quadrix ---"
    cat "$work/quadrix.log"
    echo "---"
fi

# Nothing of it may stay on the display: no window, no client.
if [ "$platform" = xcb ]; then
    clients=$(xlsclients 2>/dev/null)
    [ -z "$clients" ] || fail "still connected to the display after exit: $clients"
fi
left=$(shown_windows)
[ -z "$left" ] || fail "windows left after exit: $left"
# Nor a process started by it: they all began in the session's folder.
stray=$(find /proc/[0-9]*/cwd -maxdepth 0 -lname "$work" 2>/dev/null | head -n 1)
if [ -n "$stray" ]; then
    proc=${stray%/cwd}
    fail "still running after exit: $(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null) (process ${proc#/proc/})"
fi

# ---- the saved bytes ---------------------------------------------------

same_bytes() {
    if ! cmp "$1" "$2"; then
        diff -a "$2" "$1" | cat -A | head -n 40 >&2
        fail "$1 differs from $3"
    fi
}

check_report_file() {
    local lines crlf
    lines=$(wc -l <"$1")
    crlf=$(grep -c $'\r$' "$1")
    [ "$lines" -eq 34 ] || fail "$1 has $lines lines, not 34"
    [ "$crlf" -eq 34 ] || fail "$1 has $((34 - crlf)) lines not ended by CR LF"
}

check_report_file "$report_it"
check_report_file "$report_en"

"$cli" --turns 7 --edge 76 --spacing 5 --wire 0.5 --cmax 360 --cmin 10 --lang it \
    -o "$work/expected/session-it.txt" || fail "quadrix-cli could not write the Italian report"
same_bytes "$report_it" "$work/expected/session-it.txt" "quadrix-cli's report for the example"

# The golden example was saved as "Quadrix.txt"; the title line names the file.
LC_ALL=C sed '1s/ - Quadrix\.txt\r$/ - session-it.txt\r/' "$golden" >"$work/expected/golden-it.txt"
same_bytes "$report_it" "$work/expected/golden-it.txt" "the golden example report"

# Opening a report reads its six inputs back and leaves every result empty.
"$cli" --open "$report_it" --lang en -o "$work/expected/session-en.txt" ||
    fail "quadrix-cli could not write the English report"
same_bytes "$report_en" "$work/expected/session-en.txt" "quadrix-cli's English report of the reopened inputs"

say "both reports are byte for byte as expected"

# The printout's text: as quadrix-cli prints the example, but for the title,
# which names the report's file.
"$cli" --turns 7 --edge 76 --spacing 5 --wire 0.5 --cmax 360 --cmin 10 --lang it \
    --pdf "$work/expected/printed.pdf" || fail "quadrix-cli could not print the example"
pdftotext -fixed 7.2 "$printed" "$work/printed.txt" || fail "pdftotext could not read $printed"
pdftotext -fixed 7.2 "$work/expected/printed.pdf" - | sed '1s/ -$/ - session-it.txt/' >"$work/expected/printed.txt" ||
    fail "pdftotext could not read quadrix-cli's PDF"
same_bytes "$work/printed.txt" "$work/expected/printed.txt" "the text of quadrix-cli's PDF of the report"
say "PASSED: the printout's text is as expected"
