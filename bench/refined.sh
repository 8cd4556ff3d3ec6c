#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The refined model's cost through the real quadrix-cli, in one run:
#   --refined for 7, 30, 60 and 100 turns of 100 cm, 1 mm wire, at spacings
#     of 1.5 and 3 wire diameters, and 100 turns at 1.1 (the closest the
#     model takes)                       vs the goal of 250 ms per loop
#   --graph with --refined-curve         vs --graph alone (the plain graph),
#     for the example, 30 and 100 turns (at 1.5 and 1.1 diameters)
#                                        vs the goal of 3 times
# Each figure is the median of QUADRIX_BENCH_RUNS runs (default 5) of the
# whole program, start-up included: the wall clock, and the CPU time (user
# and system) the program took. The model runs its independent parts on two
# threads where the machine has two cores: on a quiet machine the wall clock
# is what a user waits (the goals' figure), the CPU time the work of both
# threads (on a shared machine, the figure that the load does not move).
#
#   bench/refined.sh [quadrix-cli]     (default: build/cli/quadrix-cli, built first)
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${QUADRIX_BENCH_RUNS:-5}"
if [[ $# -gt 0 ]]; then
  cli=$1
else
  echo "building ..." >&2
  cmake --build build -j2 --target quadrix-cli >/dev/null
  cli=build/cli/quadrix-cli
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "<wall ms> <cpu ms>": the medians of the command's runs.
median_ms() {
  local i times
  for ((i = 0; i < runs; i++)); do
    TIMEFORMAT='%R %U %S'
    times=$({ time "$@" >/dev/null 2>&1; } 2>&1)
    awk '{ printf "%d %d\n", $1 * 1000, ($2 + $3) * 1000 }' <<<"$times"
  done >"$work/times"
  median() { sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'; }
  echo "$(cut -d' ' -f1 "$work/times" | median) $(cut -d' ' -f2 "$work/times" | median)"
}

printf '%-28s %9s %9s %10s\n' "--refined" "wall ms" "cpu ms" "cpu/250ms"
for turns in 7 30 60 100; do
  spacings="1.5 3"
  [[ $turns == 100 ]] && spacings="1.1 1.5 3"
  for diameters in $spacings; do
    read -r wall cpu < <(median_ms "$cli" --turns "$turns" --edge 100 --spacing "$diameters" --wire 1 \
      --cmax 360 --cmin 10 --refined)
    printf '%-28s %9d %9d %10.2f\n' "$turns turns, s/d = $diameters" "$wall" "$cpu" \
      "$(awk -v t="$cpu" 'BEGIN { print t / 250 }')"
  done
done

printf '\n%-28s %9s %9s %9s %9s %7s %7s\n' "--graph (PNG 800x600)" "plain" "cpu" "refined" "cpu" "ratio" "cpu"
graph_row() {
  local name=$1 plain plainCpu refined refinedCpu
  shift
  read -r plain plainCpu < <(median_ms "$cli" "$@" --graph "$work/g.png")
  read -r refined refinedCpu < <(median_ms "$cli" "$@" --graph "$work/g.png" --refined-curve)
  printf '%-28s %9d %9d %9d %9d %7.2f %7.2f\n' "$name" "$plain" "$plainCpu" "$refined" "$refinedCpu" \
    "$(awk -v a="$refined" -v b="$plain" 'BEGIN { print a / b }')" \
    "$(awk -v a="$refinedCpu" -v b="$plainCpu" 'BEGIN { print a / b }')"
}
graph_row example --turns 7 --edge 76 --spacing 5 --wire 0.5 --cmax 360 --cmin 10
graph_row "30 turns, s/d = 10" --turns 30 --edge 100 --spacing 10 --wire 1 --cmax 360 --cmin 10
graph_row "100 turns, s/d = 1.5" --turns 100 --edge 100 --spacing 1.5 --wire 1 --cmax 360 --cmin 10
graph_row "100 turns, s/d = 1.1" --turns 100 --edge 100 --spacing 1.1 --wire 1 --cmax 360 --cmin 10
