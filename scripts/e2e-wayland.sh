#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The end-to-end session of scripts/e2e.sh under Wayland: weston 10 with its
# X11 backend in a window of a private Xvfb (so that it has a seat, a keyboard
# and a pointer), the program with QT_QPA_PLATFORM=wayland, keys and pointer
# given to weston's window through xdotool, windows found in weston's scene
# graph (weston-debug). The same inputs, calculations, windows, file dialogs,
# printout and accessibility checks, against the same expected bytes; here
# also the graph's readout tip. Pictures: weston-screenshooter (weston runs
# with --debug).
#
# Usage: scripts/e2e-wayland.sh [BUILD_DIR]    (default: $QUADRIX_BUILD or build/)
# Needs weston and qt6-wayland besides the tools of scripts/e2e.sh.
set -euo pipefail
QUADRIX_E2E_PLATFORM=wayland exec bash "$(dirname "$0")/e2e.sh" "$@"
