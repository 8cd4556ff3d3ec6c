#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command on a real display server of its own, for the tests whose
# behaviour depends on the windowing platform rather than on Qt's offscreen
# stand-in.
#   xcb:     a private Xvfb; the command gets DISPLAY and QT_QPA_PLATFORM=xcb.
#   wayland: a private Xvfb with weston inside it (the X11 backend, so that
#            the compositor has a keyboard and pointer); the command gets
#            WAYLAND_DISPLAY and QT_QPA_PLATFORM=wayland.
# QUADRIX_TEST_SCREEN sets the screen's size in pixels (default 1600x1200 for
# X11; weston's output, 1280x1024 by default, takes it too).
# The servers are stopped when the command ends; its exit status is returned.
# Exit status 77 (a skip for ctest) when a needed server is not installed.
#
# Usage: tests/ondisplay.sh xcb|wayland COMMAND [ARG...]
set -uo pipefail

platform=${1:-}
shift || true
if [ "$platform" != xcb ] && [ "$platform" != wayland ] || [ $# -eq 0 ]; then
    echo "usage: $0 xcb|wayland COMMAND [ARG...]" >&2
    exit 2
fi
for tool in Xvfb timeout; do
    command -v "$tool" >/dev/null || { echo "ondisplay: skipped: $tool is not installed" >&2; exit 77; }
done
if [ "$platform" = wayland ]; then
    command -v weston >/dev/null || { echo "ondisplay: skipped: weston is not installed" >&2; exit 77; }
fi

work=$(mktemp -d) || exit 1
chmod 700 "$work"
pids=()
cleanup() {
    local pid
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null
    done
    for pid in "${pids[@]}"; do
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display number itself and writes it to the pipe.
mkfifo "$work/display"
exec {fd}<>"$work/display"
Xvfb -displayfd "$fd" -screen 0 "${QUADRIX_TEST_SCREEN:-1600x1200}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
number=
read -r -t 20 -u "$fd" number
exec {fd}>&-
if [ -z "$number" ]; then
    echo "ondisplay: FAILED: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$number"
export XDG_RUNTIME_DIR="$work"
unset WAYLAND_DISPLAY

if [ "$platform" = xcb ]; then
    export QT_QPA_PLATFORM=xcb
else
    socket="quadrix-test-$number"
    output=${QUADRIX_TEST_SCREEN:-1280x1024}
    weston --backend=x11-backend.so --use-pixman --socket="$socket" --idle-time=0 \
        --width="${output%x*}" --height="${output#*x}" >"$work/weston.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do
        [ -S "$work/$socket" ] && break
        sleep 0.1
    done
    if [ ! -S "$work/$socket" ]; then
        echo "ondisplay: FAILED: weston did not start" >&2
        cat "$work/weston.log" >&2
        exit 1
    fi
    export WAYLAND_DISPLAY="$socket"
    export QT_QPA_PLATFORM=wayland
fi

"$@"
