#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Measures what an idle Quadrix costs: CPU time (user + system) and wake-ups
# (voluntary context switches of all its threads, from /proc/<pid>/...) over
# a quiet period, against a window of the same make that refreshes its menu
# by polling (a 0 ms timer sleeping 9 ms per pass) and the same window with
# no refresh at all.
#
#   bench/idle/measure.sh [seconds]        (default 60)
#   QUADRIX_BENCH_PLATFORM=offscreen ...   (default: xcb on a private Xvfb
#                                            when Xvfb is installed)
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds="${1:-60}"
settle=5

cmake -S . -B build -G Ninja >/dev/null
cmake --build build --target quadrix >/dev/null
cmake -S bench/idle -B build/bench-idle -G Ninja >/dev/null
cmake --build build/bench-idle >/dev/null

platform="${QUADRIX_BENCH_PLATFORM:-}"
# shellcheck source=scripts/lib/session.sh
. scripts/lib/session.sh
if [ -z "$platform" ]; then
  if command -v Xvfb >/dev/null; then platform=xcb; else platform=offscreen; fi
fi
if [ "$platform" = xcb ]; then
  session_dir=$(mktemp -d "${TMPDIR:-/tmp}/quadrix-idle-XXXXXX")
  session_cleanup() { rm -rf "$session_dir"; }
  session_begin idle "$session_dir/session" 36000
  session_xvfb 1280x1024x24
fi
export QT_QPA_PLATFORM="$platform"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"

ticks=$(getconf CLK_TCK)

# Prints one line "<thread id> <cpu ticks> <voluntary switches>" per thread.
sample() {
  local pid=$1 t fields
  for t in /proc/"$pid"/task/*; do
    read -r -a fields < <(sed 's/^.*) //' "$t/stat" 2>/dev/null) || continue
    echo "${t##*/} $((fields[11] + fields[12])) $(awk '/^voluntary_ctxt_switches/ {print $2}' "$t/status" 2>/dev/null)"
  done
}

# Sums the growth per thread between two samples; a thread born in between
# counts from zero, one that ended in between drops out.
delta() {
  awk 'NR == FNR { cpu[$1] = $2; vol[$1] = $3; next }
       { c += $2 - cpu[$1]; v += $3 - vol[$1] }
       END { print c + 0, v + 0 }' <(echo "$1") <(echo "$2")
}

# measure <name> <tabs> <program...>: <tabs> presses of Tab after focusing
# (xcb only) move the focus on, e.g. from the first edit field to a button.
# With <tabs> "away", another window (the baseline window) is opened after
# the program's and given the focus: the program's window is then inactive.
measure() {
  local name=$1 tabs=$2; shift 2
  "$@" >/dev/null 2>&1 &
  local pid=$!
  local other=""
  # Without a window manager nothing gives a new window the keyboard focus:
  # give it, so that every window measured is the active one with a blinking
  # text cursor in its edit field, as on a desktop.
  if [ "$platform" = xcb ] && command -v xdotool >/dev/null; then
    local wid i
    wid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1 || true)
    if [ -n "$wid" ]; then
      xdotool windowfocus --sync "$wid" 2>/dev/null || true
      if [ "$tabs" = away ]; then
        build/bench-idle/quadrix_pollloop --no-poll >/dev/null 2>&1 &
        other=$!
        local owid
        owid=$(timeout 10 xdotool search --sync --onlyvisible --pid "$other" 2>/dev/null | head -n 1 || true)
        if [ -n "$owid" ]; then xdotool windowfocus --sync "$owid" 2>/dev/null || true; fi
      else
        for ((i = 0; i < tabs; i++)); do xdotool key --window "$wid" Tab 2>/dev/null || true; done
      fi
    fi
  fi
  sleep "$settle"
  local before after
  before=$(sample "$pid")
  sleep "$seconds"
  after=$(sample "$pid")
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$other" ]; then
    kill "$other" 2>/dev/null || true
    wait "$other" 2>/dev/null || true
  fi
  local ticks_used wakeups
  read -r ticks_used wakeups <<<"$(delta "$before" "$after")"
  local cpu_ms=$(( ticks_used * 1000 / ticks ))
  printf '%-34s CPU %6d ms   wake-ups %7d   (%d.%02d per second)\n' "$name" "$cpu_ms" "$wakeups" \
    $((wakeups / seconds)) $(( (wakeups * 100 / seconds) % 100 ))
}

echo "platform $platform, ${seconds} s idle after ${settle} s to settle"
measure "quadrix (idle refresh)" 0 build/app/quadrix
measure "poll loop, 9 ms sleep per pass" 0 build/bench-idle/quadrix_pollloop
measure "same window, no refresh" 0 build/bench-idle/quadrix_pollloop --no-poll
if [ "$platform" = xcb ] && command -v xdotool >/dev/null; then
  # Four Tabs lead from the turns field to "Calcola Induttanza": no text
  # cursor blinks any more.
  measure "quadrix, focus on a button" 4 build/app/quadrix
  # Another window takes the focus: the text cursor of the inactive window
  # does not blink.
  measure "quadrix, another window active" away build/app/quadrix
fi
