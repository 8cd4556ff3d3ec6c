#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# One end-to-end session of the real quadrix window on a private Xvfb
# display, driven by real key and mouse events through xdotool:
#
#   start, check over the accessibility bus (AT-SPI) that every field,
#   button and group box has its Italian name, type the example inputs field
#   by field (the edge first as "76,5", whose accessible description must say
#   how it is read), compute the coil, copy the inductance with Ctrl+A Ctrl+C
#   (read back with xclip), compute both ends of the tuning range, open the
#   graph, save a report (Italian; Qt's file dialog speaks Italian), copy the
#   whole report with Ctrl+Shift+C, open it again, switch to English, check
#   the English names, save a second report, find the about box's web
#   address as a link on the accessibility bus, exit with File > Exit.
#
# Then it checks the bytes of both saved reports against quadrix-cli's output
# for the same inputs (and the first one against the golden example report),
# that the program ended by itself with status 0 and that no window or client
# is left on the display.
#
# Usage: scripts/e2e.sh [BUILD_DIR]     (default: $QUADRIX_BUILD or build/)
# Needs the programs quadrix and quadrix-cli built in BUILD_DIR, and Xvfb,
# xdotool, xwd (x11-apps), xlsclients and xwininfo (x11-utils), xclip,
# dbus-run-session, at-spi2-core and python3-pyatspi from scripts/deps.sh. The
# session runs on a private D-Bus session bus with its own accessibility bus.
# Exits non-zero and says which step failed; a screenshot of the display at
# that moment is left in BUILD_DIR/e2e-failure.xwd (view it with `xwud -in`).
# The whole session is bounded by QUADRIX_E2E_SECONDS (default 120).
set -uo pipefail

# A private session bus for the accessibility bus; everything below runs in it.
if [ -z "${QUADRIX_E2E_SESSION_BUS:-}" ]; then
    command -v dbus-run-session >/dev/null || { echo "e2e: FAILED: dbus-run-session is missing (scripts/deps.sh)" >&2; exit 1; }
    QUADRIX_E2E_SESSION_BUS=1 exec dbus-run-session -- bash "$0" "$@"
fi

root=$(cd "$(dirname "$0")/.." && pwd)
build_arg=${1:-${QUADRIX_BUILD:-$root/build}}
if ! build=$(cd "$build_arg" 2>/dev/null && pwd); then
    echo "e2e: FAILED: no build folder $build_arg" >&2
    exit 1
fi
program=$build/app/quadrix
cli=$build/cli/quadrix-cli
golden=$root/tests/report/golden/example_it.txt
limit=${QUADRIX_E2E_SECONDS:-120}

atspi_launcher=/usr/libexec/at-spi-bus-launcher
python=/usr/bin/python3
for tool in Xvfb xdotool xwd xlsclients xwininfo xprop timeout cmp xclip iconv setsid "$atspi_launcher" "$python"; do
    command -v "$tool" >/dev/null || { echo "e2e: FAILED: $tool is missing (scripts/deps.sh)" >&2; exit 1; }
done
for file in "$program" "$cli"; do
    [ -x "$file" ] || { echo "e2e: FAILED: $file is not built" >&2; exit 1; }
done

work=$build/e2e
shot=$build/e2e-failure.xwd
rm -rf "$work" "$shot"
mkdir -p "$work/expected" "$work/home" "$work/runtime"
chmod 0700 "$work/runtime"

start=$(date +%s%N)
deadline=$((SECONDS + limit))
xvfb_pid=""
app_pid=""
bus_pid=""
display=""

elapsed() { printf '%d.%02d' $((($(date +%s%N) - start) / 1000000000)) $((($(date +%s%N) - start) / 10000000 % 100)); }
say() { echo "e2e [$(elapsed) s] $*"; }

# Every xdotool call is bounded: without a window manager some requests
# (focus with --sync) wait for an event that may never come.
x() { timeout 10 xdotool "$@"; }

visible_windows() {
    [ -n "$display" ] || return 0
    local id
    for id in $(x search --onlyvisible --name '' 2>/dev/null); do
        echo "  window $id \"$(x getwindowname "$id" 2>/dev/null)\" $(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | sed 's/.*= //')"
    done
}

fail() {
    echo "e2e [$(elapsed) s] FAILED: $*" >&2
    if [ -n "$display" ]; then
        echo "visible windows:" >&2
        visible_windows >&2
        xwd -root -silent -out "$shot" 2>/dev/null && echo "screenshot: $shot" >&2
    fi
    if [ -s "$work/quadrix.log" ]; then
        echo "--- output of quadrix ---" >&2
        tail -n 40 "$work/quadrix.log" >&2
    fi
    exit 1
}

cleanup() {
    if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then
        kill "$app_pid" 2>/dev/null
        sleep 0.5
        kill -9 "$app_pid" 2>/dev/null
    fi
    # The accessibility bus: its launcher leads a process group of its own.
    if [ -n "$bus_pid" ] && kill -0 "$bus_pid" 2>/dev/null; then
        kill -- "-$bus_pid" 2>/dev/null
    fi
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null
        for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$xvfb_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$xvfb_pid" 2>/dev/null
    fi
    wait 2>/dev/null
}
trap cleanup EXIT
trap 'fail "interrupted"' INT TERM HUP

program_running() { [ -z "$app_pid" ] || kill -0 "$app_pid" 2>/dev/null; }
time_left() { [ "$SECONDS" -lt "$deadline" ]; }

# window_of KIND REGEX: a visible window whose name matches REGEX; KIND
# "popup" asks for an override-redirect window (menus, which have no name of
# their own), "window" for any other (main window, dialogs, message boxes).
window_of() {
    local kind=$1 regex=$2 id override
    for id in $(x search --onlyvisible --name "$regex" 2>/dev/null); do
        override=$(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Override Redirect State: *//p')
        if { [ "$kind" = popup ] && [ "$override" = yes ]; } || { [ "$kind" = window ] && [ "$override" = no ]; }; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# wait_window KIND REGEX WHAT [NOT_ID]: prints the window's id once it is shown.
wait_window() {
    local id
    while time_left; do
        program_running || fail "the program ended while waiting for the $3"
        id=$(window_of "$1" "$2") && [ "$id" != "${4:-}" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    fail "no $3 within ${limit} s"
}

wait_closed() {
    while time_left; do
        x search --onlyvisible --name '' 2>/dev/null | grep -qx "$1" || return 0
        sleep 0.05
    done
    fail "$2 did not close"
}

focus() {
    x windowfocus --sync "$1" || fail "could not give the keyboard focus to $2"
}

# ---- the display and the program ---------------------------------------

say "build: $build"
# -noreset: the server stays up between clients, so that a short-lived
# xdotool never makes it reset while the program connects.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 3>"$work/display" &
xvfb_pid=$!
while time_left && [ ! -s "$work/display" ]; do
    kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log" >&2; fail "Xvfb did not start"; }
    sleep 0.05
done
[ -s "$work/display" ] || fail "Xvfb gave no display number"
display=":$(tr -dc '0-9' <"$work/display")"
export DISPLAY=$display
say "Xvfb on $DISPLAY"

# The accessibility bus, on the private session bus and this display.
setsid "$atspi_launcher" --launch-immediately >"$work/atspi.log" 2>&1 &
bus_pid=$!

# Windows of the server itself, there before any client.
baseline=$(x search --onlyvisible --name '' 2>/dev/null | sort)

# The program writes nothing of its own, but Qt's file dialog remembers its
# last folder: keep that inside the session's folder.
(
    cd "$work" || exit 1
    # A wrapper such as "valgrind --error-limit=no" may be given in
    # QUADRIX_E2E_WRAPPER: a command with its options, split into words.
    # shellcheck disable=SC2086
    exec env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" \
        XDG_DATA_HOME="$work/home/.local/share" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
        QT_ACCESSIBILITY=1 QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        ${QUADRIX_E2E_WRAPPER:-} "$program"
) >"$work/quadrix.log" 2>&1 &
app_pid=$!

caption='Trevalis Quadrix - Calcolo Antenne a Telaio'
main=$(wait_window window "^$caption\$" "main window") || exit 1
say "main window $main is shown"

# ---- menus --------------------------------------------------------------
# Menus are opened by a click on the first title of the bar ("&File"), then
# walked with the keys: a popup opened by a click has no current item, so
# Down selects its first; Right moves to the next popup ("Visualizza"/"View")
# with its first item current. The mouse is then moved off every window so
# that hovering selects nothing.

# no_dialog: no window of the program is up but the main window and the
# secondary windows it keeps open beside it (graph, refined estimates): no
# modal box, file dialog or about box that would take the click or the keys.
no_dialog() {
    local id name
    for id in $(x search --onlyvisible --name '' 2>/dev/null); do
        grep -qx "$id" <<<"$baseline" && continue
        [ "$(xwininfo -id "$id" 2>/dev/null | sed -n 's/.*Override Redirect State: *//p')" = no ] || continue
        name=$(x getwindowname "$id" 2>/dev/null)
        case $name in
        "$caption"* | 'Quadrix - Grafico' | 'Stime raffinate' | 'Refined estimates') ;;
        *) return 1 ;;
        esac
    done
    return 0
}

# wait_no_dialog WHAT: until no_dialog holds.
wait_no_dialog() {
    while time_left; do
        program_running || fail "the program ended while waiting for $1 to go"
        no_dialog && return 0
        sleep 0.05
    done
    fail "$1 was still shown after ${limit} s"
}

# wait_popup WHAT [NOT_ID] [SECONDS]: prints the id of a shown menu popup
# other than NOT_ID, waiting at most SECONDS (default 3); fails quietly.
wait_popup() {
    local id until=$((SECONDS + ${3:-3}))
    while [ "$SECONDS" -le "$until" ] && time_left; do
        program_running || fail "the program ended while waiting for the $1"
        id=$(window_of popup '') && [ "$id" != "${2:-}" ] && { echo "$id"; return 0; }
        sleep 0.05
    done
    return 1
}

menu_file() {
    local popup
    while time_left && window_of popup '' >/dev/null; do sleep 0.05; done
    window_of popup '' >/dev/null && fail "a menu was still open"
    wait_no_dialog "a dialog"
    # A click that lands while the window is not yet ready for it opens no
    # menu: it is given again until the menu shows.
    while time_left; do
        focus "$main" "the main window"
        x mousemove --window "$main" 12 9 click 1 || fail "could not click the menu bar"
        popup=$(wait_popup "File menu" "" 5) && break
        no_dialog || fail "a dialog came up instead of the File menu"
    done
    [ -n "$popup" ] || fail "no File menu within ${limit} s"
    x mousemove 1023 767
    echo "$popup"
}

# file_command KEYS...: File menu, then KEYS (Down ... Return).
file_command() {
    menu_file >/dev/null
    x key --delay 30 "$@" || fail "could not press $*"
}

# view_command KEYS...: View menu (first item current), then KEYS.
view_command() {
    local file_popup
    file_popup=$(menu_file) || exit 1
    next_menu "$file_popup" "View menu" >/dev/null || exit 1
    x key --delay 30 "$@" || fail "could not press $*"
}

# next_menu POPUP WHAT: Right, until a popup other than POPUP shows; prints its id.
next_menu() {
    local popup
    while time_left; do
        x key Right || fail "could not press Right"
        popup=$(wait_popup "$2" "$1" 10) && { echo "$popup"; return 0; }
    done
    fail "no $2 within ${limit} s"
}

# atspi WHAT...: asks the program over the accessibility bus
# (scripts/atspi_check.py WHAT...).
atspi() {
    timeout 60 "$python" "$root/scripts/atspi_check.py" "$@" || fail "accessibility bus: $*"
}

# clipboard_is TEXT WHAT: the clipboard holds exactly TEXT.
clipboard_is() {
    local got
    got=$(timeout 10 xclip -o -selection clipboard 2>/dev/null)
    [ "$got" = "$1" ] || fail "the clipboard holds \"$got\", not $2 \"$1\""
}

# help_command KEYS...: "?" menu (first item current), then KEYS.
help_command() {
    local file_popup view_popup
    file_popup=$(menu_file) || exit 1
    view_popup=$(next_menu "$file_popup" "View menu") || exit 1
    next_menu "$view_popup" "? menu" >/dev/null || exit 1
    x key --delay 30 "$@" || fail "could not press $*"
}

# choose_file TITLE PATH: types PATH into Qt's file dialog and accepts it.
choose_file() {
    local dialog
    dialog=$(wait_window window "^$1\$" "\"$1\" file dialog") || exit 1
    focus "$dialog" "the file dialog"
    x key ctrl+a || fail "could not select the proposed name"
    x type --delay 15 "$2" || fail "could not type $2"
    x key Return || fail "could not press Return"
    wait_closed "$dialog" "the file dialog"
}

# save_report PATH TITLE: File > Save..., PATH into the file dialog called
# TITLE, confirmation, new caption.
save_report() {
    local box
    file_command Down Down Return
    choose_file "$2" "$1"
    box=$(wait_window window '^quadrix$' "\"Salvato in\" message box") || exit 1
    focus "$box" "the message box"
    x key Return || fail "could not press Return"
    wait_closed "$box" "the message box"
    wait_window window "^$caption - $(basename "$1")\$" "caption naming $(basename "$1")" >/dev/null || exit 1
    [ -s "$1" ] || fail "$1 was not written"
}

# ---- the session -----------------------------------------------------------

atspi names it
say "every field, button and group box has its Italian name"

focus "$main" "the main window"
# The focus starts in the number of turns; Tab follows the template order.
# Enter in an edit field presses the default button "Calcola Induttanza";
# space presses the button that holds the focus.
# type_then TEXT KEYS...: types TEXT into the focused field, then presses KEYS.
type_then() {
    x type --delay 15 "$1" || fail "could not type $1"
    shift
    x key --delay 15 "$@" || fail "could not press $*"
}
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
x key ctrl+a ctrl+c || fail "could not copy the inductance"
clipboard_is "114.390" "the inductance"
say "copied the inductance with the keyboard"
x key Tab || fail "could not press Tab"  # on to Cmax
type_then 360 Tab space Tab Tab Tab  # lowest frequency computed; on to Cmin
type_then 10 Tab space               # highest frequency computed
say "typed the example and computed"

view_command Return
graph=$(wait_window window '^Quadrix - Grafico$' "graph window") || exit 1
say "graph window $graph is open"

# The refined estimates beside the main window's figures, read over the
# accessibility bus as a screen reader would; then the window is closed.
view_command Down Return
refined=$(wait_window window '^Stime raffinate$' "refined estimates window") || exit 1
atspi cell "Stime raffinate" "Induttanza" "Calcolo Quadrix" "114.390"
atspi cell "Stime raffinate" "Induttanza" "Stima raffinata" "120.200"
atspi cell "Stime raffinate" "Induttanza" "Differenza [%]" "+5.1"
atspi press Chiudi
wait_closed "$refined" "the refined estimates window"
say "the refined estimates window read the inductances 114.390 and 120.200 µH"

report_it=$work/session-it.txt
save_report "$report_it" "Salva come"
say "saved $report_it"

# The whole report on the clipboard: the saved file's text, as UTF-8 with
# plain line ends.
focus "$main" "the main window"
x key ctrl+shift+c || fail "could not press Ctrl+Shift+C"
timeout 10 xclip -o -selection clipboard >"$work/clipboard.txt" 2>/dev/null || fail "could not read the clipboard"
iconv -f WINDOWS-1252 -t UTF-8 "$report_it" | tr -d '\r' >"$work/expected/clipboard.txt"
cmp -s "$work/clipboard.txt" "$work/expected/clipboard.txt" || {
    diff "$work/expected/clipboard.txt" "$work/clipboard.txt" | head -n 20 >&2
    fail "Ctrl+Shift+C did not copy the report as saved"
}
say "copied the whole report with Ctrl+Shift+C"

file_command Down Return
choose_file "Apri" "$report_it"
say "opened it again"

view_command Down Down Down Down Return   # Graph, Refined estimates, Calculator, Italiano, English
atspi names en
say "every field, button and group box has its English name"
report_en=$work/session-en.txt
save_report "$report_en" "Save As"
say "switched to English and saved $report_en"

# The about box: its web address is a link named by the address.
help_command Down Return
atspi link "https://quadrix.example.org/"
atspi press OK
wait_no_dialog "the about box"
say "the about box's web address is a link on the accessibility bus"

file_command Down Down Down Down Return
while time_left && kill -0 "$app_pid" 2>/dev/null; do sleep 0.05; done
kill -0 "$app_pid" 2>/dev/null && fail "the program did not end after File > Exit"
wait "$app_pid"
status=$?
app_pid=""
[ "$status" -eq 0 ] || fail "the program ended with status $status"
say "the program ended with status 0"
# A sanitizer build may report and go on: any report fails the session.
if grep -qE 'runtime error:|ERROR: (Address|Leak|Undefined)Sanitizer' "$work/quadrix.log"; then
    fail "the program reported a sanitizer error"
fi
if [ -s "$work/quadrix.log" ]; then
    echo "--- output of quadrix ---"
    cat "$work/quadrix.log"
    echo "---"
fi

# Nothing of it may stay on the display: no window, no client.
clients=$(xlsclients 2>/dev/null)
[ -z "$clients" ] || fail "still connected to the display after exit: $clients"
# Nor a process started by it: they all began in the session's folder.
stray=$(find /proc/[0-9]*/cwd -maxdepth 0 -lname "$work" 2>/dev/null | head -n 1)
if [ -n "$stray" ]; then
    proc=${stray%/cwd}
    fail "still running after exit: $(tr '\0' ' ' <"$proc/cmdline" 2>/dev/null) (process ${proc#/proc/})"
fi
left=$(x search --onlyvisible --name '' 2>/dev/null | sort | comm -13 <(echo "$baseline") -)
[ -z "$left" ] || fail "windows left after exit: $left"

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

say "PASSED: both reports are byte for byte as expected"
