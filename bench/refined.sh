#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The refined model's cost through the real quadrix-cli, in one run:
#   --refined for 7, 30, 60 and 100 turns of 100 cm, 1 mm wire, at spacings
#     of 1.5 and 3 wire diameters        vs the goal of 250 ms per loop
#   --graph with --refined-curve         vs --graph alone (the plain graph),
#     for the example, 30 and 100 turns  vs the goal of 3 times
# Each figure is the median wall-clock time of QUADRIX_BENCH_RUNS runs
# (default 5) of the whole program, start-up included.
#
#   bench/refined.sh
set -euo pipefail
cd "$(dirname "$0")/.."

runs="${QUADRIX_BENCH_RUNS:-5}"
echo "building ..." >&2
cmake --build build -j2 --target quadrix-cli >/dev/null
cli=build/cli/quadrix-cli
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median milliseconds of the command's runs.
median_ms() {
  local i start end
  for ((i = 0; i < runs; i++)); do
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1
    end=$(date +%s%N)
    echo $(((end - start) / 1000000))
  done | sort -n | awk '{ t[NR] = $1 } END { print t[int((NR + 1) / 2)] }'
}

printf '%-36s %10s %8s\n' "--refined" "ms" "/ 250 ms"
for turns in 7 30 60 100; do
  for diameters in 1.5 3; do
    spacing=$(awk -v d="$diameters" 'BEGIN { print d * 1 }')
    ms=$(median_ms "$cli" --turns "$turns" --edge 100 --spacing "$spacing" --wire 1 --cmax 360 --cmin 10 --refined)
    printf '%-36s %10d %8.2f\n' "$turns turns, s/d = $diameters" "$ms" "$(awk -v t="$ms" 'BEGIN { print t / 250 }')"
  done
done

printf '\n%-36s %10s %10s %8s\n' "--graph (PNG 800x600)" "plain ms" "refined" "ratio"
graph_row() {
  local name=$1 plain refined
  shift
  plain=$(median_ms "$cli" "$@" --graph "$work/g.png")
  refined=$(median_ms "$cli" "$@" --graph "$work/g.png" --refined-curve)
  printf '%-36s %10d %10d %8.2f\n' "$name" "$plain" "$refined" "$(awk -v a="$refined" -v b="$plain" 'BEGIN { print a / b }')"
}
graph_row example --turns 7 --edge 76 --spacing 5 --wire 0.5 --cmax 360 --cmin 10
graph_row "30 turns, s/d = 10" --turns 30 --edge 100 --spacing 10 --wire 1 --cmax 360 --cmin 10
graph_row "100 turns, s/d = 1.5" --turns 100 --edge 100 --spacing 1.5 --wire 1 --cmax 360 --cmin 10
