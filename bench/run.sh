#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark of Quadrix once and prints a table of ratios, each
# measured against its baseline in the same run:
#   start-up to the first painted main window   vs a minimal Qt dialog program
#     (wall-clock and CPU time)
#   peak memory of a whole session              vs that program
#   opening a ~1 KB report                      vs a 1 GiB file
#   one graph paint / resize                    vs bare QPainter drawing
#   idle CPU time and wake-ups (bench/idle)     vs an idle Qt window
#   refined estimates of the example, 30 turns  vs their goals (50 ms, 500 ms)
#
#   bench/run.sh
#
# Variables:
#   QUADRIX_BENCH_PLATFORM          xcb (on a private Xvfb; default when Xvfb
#                                   is installed) or offscreen
#   QUADRIX_BENCH_WAYLAND           1 (default when weston is installed): the
#                                   start-up pairs again under Wayland, weston
#                                   nested in the Xvfb; 0 skips them
#   QUADRIX_BENCH_RUNS              start-ups of each program (default 21)
#   QUADRIX_BENCH_IDLE_SECONDS      idle time per program (default 60; 0 skips)
#   QUADRIX_BENCH_GRAPH_ITERATIONS  graph paints per figure (default 200)
#   QUADRIX_BENCH_OPEN_ITERATIONS   report opens per file (default 2000)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${QUADRIX_BENCH_RUNS:-21}"
idle_seconds="${QUADRIX_BENCH_IDLE_SECONDS:-60}"
graph_iterations="${QUADRIX_BENCH_GRAPH_ITERATIONS:-200}"
open_iterations="${QUADRIX_BENCH_OPEN_ITERATIONS:-2000}"
cli_runs=21
wayland="${QUADRIX_BENCH_WAYLAND:-}"
if [ -z "$wayland" ]; then
  if command -v weston >/dev/null; then wayland=1; else wayland=0; fi
fi

echo "building ..." >&2
cmake -S . -B build -G Ninja >/dev/null
cmake --build build -j2 --target quadrix quadrix-cli graph_bench bench_launch bench_floor bench_quadrix \
  open_bench physics_bench design_bench designwindow_bench >/dev/null
bin=build/bench

platform="${QUADRIX_BENCH_PLATFORM:-}"
if [ -z "$platform" ]; then
  if command -v Xvfb >/dev/null; then platform=xcb; else platform=offscreen; fi
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/quadrix-bench-XXXXXX")
# shellcheck source=scripts/lib/session.sh
. scripts/lib/session.sh
session_cleanup() { rm -rf "$work"; }

if [ "$platform" = xcb ]; then
  session_begin bench "$work/session" 36000
  session_xvfb 1280x1024x24
fi
export QT_QPA_PLATFORM="$platform"
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$work/runtime}"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"

# value <key> <file>: the number after "<key> " in a program's output.
value() { awk -v k="$1" '$1 == k { print $2; exit }' "$2"; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b + 0 == 0) print "n/a"; else printf "%.2f", a / b }'; }
scaled() { awk -v a="$1" -v d="$2" -v p="$3" 'BEGIN { printf "%.*f", p, a / d }'; }

rows=()
row() { rows+=("$(printf '| %s | %s | %s | %s |' "$@")"); }

# ---- start-up to the first paint ----
# startup LABEL: the floor dialog and Quadrix started in turns on the
# platform in QT_QPA_PLATFORM; rows for wall, CPU and peak RSS, named LABEL.
startup() {
  local label=$1 i
  echo "start-up$label: $runs runs of each program ..." >&2
  : >"$work/floor.us"
  : >"$work/quadrix.us"
  : >"$work/floor.cpu"
  : >"$work/quadrix.cpu"
  : >"$work/floor.kb"
  : >"$work/quadrix.kb"
  "$bin/bench_launch" "$bin/bench_floor" --startup >/dev/null 2>&1 # warm the caches
  "$bin/bench_launch" "$bin/bench_quadrix" --startup >/dev/null 2>&1
  for ((i = 0; i < runs; i++)); do
    "$bin/bench_launch" "$bin/bench_floor" --startup >"$work/out" 2>/dev/null
    value first_paint_us "$work/out" >>"$work/floor.us"
    value first_paint_cpu_us "$work/out" >>"$work/floor.cpu"
    value first_paint_vmhwm_kb "$work/out" >>"$work/floor.kb"
    "$bin/bench_launch" "$bin/bench_quadrix" --startup >"$work/out" 2>/dev/null
    value first_paint_us "$work/out" >>"$work/quadrix.us"
    value first_paint_cpu_us "$work/out" >>"$work/quadrix.cpu"
    value first_paint_vmhwm_kb "$work/out" >>"$work/quadrix.kb"
  done
  floor_us=$(median <"$work/floor.us")
  quadrix_us=$(median <"$work/quadrix.us")
  row "Start-up to first paint$label, wall (median of $runs)" "$(scaled "$quadrix_us" 1000 1) ms" \
    "$(scaled "$floor_us" 1000 1) ms (floor dialog)" "$(ratio "$quadrix_us" "$floor_us")"
  floor_cpu=$(median <"$work/floor.cpu")
  quadrix_cpu=$(median <"$work/quadrix.cpu")
  row "Start-up to first paint$label, CPU (median of $runs)" "$(scaled "$quadrix_cpu" 1000 1) ms" \
    "$(scaled "$floor_cpu" 1000 1) ms (floor dialog)" "$(ratio "$quadrix_cpu" "$floor_cpu")"
  floor_kb=$(median <"$work/floor.kb")
  quadrix_kb=$(median <"$work/quadrix.kb")
  row "Peak RSS at first paint$label" "$(scaled "$quadrix_kb" 1024 1) MiB" \
    "$(scaled "$floor_kb" 1024 1) MiB (floor dialog)" "$(ratio "$quadrix_kb" "$floor_kb")"
}
startup ""

# The same pairs under Wayland: weston inside the Xvfb (its X11 backend gives
# it a keyboard and pointer), both programs as its clients.
if [ "$platform" = xcb ] && [ "$wayland" = 1 ]; then
  session_weston 1280x1024
  QT_QPA_PLATFORM=wayland startup " (Wayland)"
  unset WAYLAND_DISPLAY
fi

# ---- peak memory of a session ----
echo "memory: 5 sessions ..." >&2
: >"$work/floor.hwm"
: >"$work/session.hwm"
for ((i = 0; i < 5; i++)); do
  "$bin/bench_launch" "$bin/bench_floor" --memory >"$work/out" 2>/dev/null
  value vmhwm_kb "$work/out" >>"$work/floor.hwm"
  mkdir -p "$work/session"
  if ! "$bin/bench_launch" "$bin/bench_quadrix" --workflow "$work/session" >"$work/out" 2>"$work/err"; then
    cat "$work/err" >&2
    echo "the session did not run through" >&2
    exit 1
  fi
  value vmhwm_kb "$work/out" >>"$work/session.hwm"
  rm -rf "$work/session"
done
floor_hwm=$(median <"$work/floor.hwm")
session_hwm=$(median <"$work/session.hwm")
row "Peak RSS (VmHWM), fill-compute-graph-save-open session" "$(scaled "$session_hwm" 1024 1) MiB" \
  "$(scaled "$floor_hwm" 1024 1) MiB (floor dialog)" "$(ratio "$session_hwm" "$floor_hwm")"

# ---- opening a report: ~1 KB against 1 GiB ----
echo "open: $open_iterations opens of each file ..." >&2
mkdir -p "$work/open"
"$bin/open_bench" "$work/open" "$open_iterations" >"$work/out"
small_bytes=$(value small_bytes "$work/out")
small_us=$(value open_small_us "$work/out")
medium_us=$(value open_medium_us "$work/out")
large_us=$(value open_large_us "$work/out")
row "ReadReportFile, 1 GiB sparse file vs ${small_bytes} B report" "$large_us us" "$small_us us" \
  "$(ratio "$large_us" "$small_us")"
row "ReadReportFile, 1 GiB vs 1 MiB sparse file" "$large_us us" "$medium_us us" "$(ratio "$large_us" "$medium_us")"
# The same through the command-line front end, one process per open, the
# two files taking turns.
cli_open() {
  local start end
  start=${EPOCHREALTIME/./}
  build/cli/quadrix-cli --open "$1" >/dev/null
  end=${EPOCHREALTIME/./}
  echo $((end - start)) >>"$2"
}
: >"$work/cli-small.us"
: >"$work/cli-large.us"
for ((i = 0; i < cli_runs; i++)); do
  cli_open "$work/open/small.txt" "$work/cli-small.us"
  cli_open "$work/open/large.txt" "$work/cli-large.us"
done
cli_small=$(median <"$work/cli-small.us")
cli_large=$(median <"$work/cli-large.us")
row "quadrix-cli --open, 1 GiB vs ${small_bytes} B (median of $cli_runs)" "$(scaled "$cli_large" 1000 2) ms" \
  "$(scaled "$cli_small" 1000 2) ms" "$(ratio "$cli_large" "$cli_small")"
rm -rf "$work/open"

# ---- graph paint and resize ----
echo "graph: $graph_iterations paints per figure ..." >&2
QT_QPA_PLATFORM=offscreen "$bin/graph_bench" "$graph_iterations" >"$work/graph" 2>/dev/null
while read -r what size _ paint _ _ bare _ _ _ _ resize _ _ _; do
  [ "$what" = example ] || continue
  row "Graph paint $size (example)" "$paint us" "$bare us (bare QPainter)" "$(ratio "$paint" "$bare")"
  row "Graph resize $size (font refit + paint)" "$resize us" "$bare us (bare QPainter)" "$(ratio "$resize" "$bare")"
done <"$work/graph"
session_stop_all

# ---- refined estimates ----
echo "refined estimates: 21 runs of each loop ..." >&2
"$bin/physics_bench" 21 >"$work/physics"
# "<key> <wall median> <min> <max> cpu <cpu median> ...": the CPU time of the
# thread is what the run costs one core.
physics_row() {
  local cpu
  cpu=$(awk -v k="$1" '$1 == k { print $6; exit }' "$work/physics")
  row "Refined estimates, $2: CPU time (median of 21)" "$cpu ms" "$3 ms (goal)" "$(ratio "$cpu" "$3")"
}
physics_row example "example, 7 turns" 50
physics_row turns30 "30 turns, s/d = 10" 500
physics_row turns30close "30 turns, s/d = 1.5" 500

# ---- design search ----
echo "design search: 5 runs of the medium-wave case ..." >&2
"$bin/design_bench" 5 >"$work/design" || true
# "mw <wall> <min> <max> cpu <cpu> screen <ms> first <ms> evals <n> per_s <n> designs <n>"
design_field() { awk -v k="$1" '{ for (i = 1; i < NF; ++i) if ($i == k) { print $(i + 1); exit } }' "$work/design"; }
design_wall=$(awk '{ print $2; exit }' "$work/design")
design_first=$(design_field first)
row "Design search, medium wave (530-1700 kHz, 12-500 pF): wall" "$design_wall ms" "2000 ms (goal)" \
  "$(ratio "$design_wall" 2000)"
row "Design search, medium wave: first design" "$design_first ms" "200 ms (goal)" "$(ratio "$design_first" 200)"
row "Design search, medium wave: refined-model loops per second" "$(design_field per_s)" \
  "$(design_field evals) loops, CPU $(design_field cpu) ms" "-"

# ---- the design window's event loop ----
echo "design window: 5 searches and a cancelled one ..." >&2
QT_QPA_PLATFORM=offscreen "$bin/designwindow_bench" 5 >"$work/designwindow" 2>/dev/null || true
# "gap <median> <max> gap_cpu <ms> busy <median> <max> click <ms> idle <median> ... cancel <ms> ..."
window_field() { awk -v k="$1" '{ for (i = 1; i < NF; ++i) if ($i == k) { print $(i + 1); exit } }' "$work/designwindow"; }
row "Design window, longest event-loop interval during a search (median of 5)" "$(window_field gap) ms" \
  "$(window_field idle) ms (same timer, no search)" "$(ratio "$(window_field gap)" "$(window_field idle)")"
row "Design window, longest event-loop interval during a search (largest of 5)" \
  "$(awk '{ print $3; exit }' "$work/designwindow") ms" "50 ms (goal)" \
  "$(ratio "$(awk '{ print $3; exit }' "$work/designwindow")" 50)"
row "Design window, Cancel click" "$(window_field cancel) ms" "50 ms (goal)" "$(ratio "$(window_field cancel)" 50)"

# ---- idle ----
if [ "$idle_seconds" -gt 0 ]; then
  echo "idle: ${idle_seconds} s per program (bench/idle/measure.sh) ..." >&2
  QUADRIX_BENCH_PLATFORM="$platform" bench/idle/measure.sh "$idle_seconds" >"$work/idle"
  # "<name>  CPU <n> ms   wake-ups <n>   (...)"
  idle_field() { grep -F "$1" "$work/idle" | sed -E "s/.*CPU +([0-9]+) ms +wake-ups +([0-9]+).*/\\$2/" | head -n 1; }
  floor_cpu=$(idle_field "same window, no refresh" 1)
  floor_wake=$(idle_field "same window, no refresh" 2)
  for name in "quadrix (idle refresh)" "quadrix, focus on a button" "quadrix, another window active" \
    "poll loop, 9 ms sleep per pass"; do
    grep -qF "$name" "$work/idle" || continue
    cpu=$(idle_field "$name" 1)
    wake=$(idle_field "$name" 2)
    row "Idle ${idle_seconds} s, $name: CPU" "$cpu ms" "$floor_cpu ms (idle Qt window)" "$(ratio "$cpu" "$floor_cpu")"
    row "Idle ${idle_seconds} s, $name: wake-ups" "$wake" "$floor_wake (idle Qt window)" "$(ratio "$wake" "$floor_wake")"
  done
fi

# ---- the table ----
echo
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(awk -F': ' '/^model name/ { print $2; exit }' /proc/cpuinfo)," \
  "$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo) memory, Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')," \
  "platform $platform"
echo
echo "| Measure | Quadrix | Baseline | Ratio |"
echo "|---|---|---|---|"
printf '%s\n' "${rows[@]}"
