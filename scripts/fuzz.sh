#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets with clang, optimised (-O2) under
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs each for a
# bounded time from its seed corpus, one after the other.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# SECONDS is the time per target (default 60, or FUZZ_SECONDS); a campaign of
# ten minutes per target is `scripts/fuzz.sh 600`. TARGETs are reader_fuzz,
# numbers_fuzz, roundtrip_fuzz, refined_fuzz and touchstone_fuzz (default:
# all). FUZZ_SANITIZE=0 builds without sanitizers (to measure the speed of
# the targets themselves).
# Exits non-zero when a target finds a crash, a leak or undefined behaviour;
# what it found is kept under the build folder's fuzz-artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

seconds="${1:-${FUZZ_SECONDS:-60}}"
[ "$#" -gt 0 ] && shift
targets=("$@")
[ "${#targets[@]}" -gt 0 ] || targets=(reader_fuzz numbers_fuzz roundtrip_fuzz refined_fuzz touchstone_fuzz)
sanitize="${FUZZ_SANITIZE:-1}"
if [ "$sanitize" = 1 ]; then
  build="${FUZZ_BUILD_DIR:-build-fuzz}"
  flags=(-DQUADRIX_SANITIZE=ON)
else
  build="${FUZZ_BUILD_DIR:-build-fuzz-plain}"
  flags=(-DQUADRIX_SANITIZE=OFF)
fi
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi

cmake -S . -B "$build" -G Ninja "${launcher[@]}" \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  "${flags[@]}" -DQUADRIX_FUZZ=ON -DQUADRIX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
for target in "${targets[@]}"; do
  name="${target%_fuzz}"
  # The seed corpus stays as committed; what the fuzzer adds goes elsewhere.
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work" "$build/fuzz-artifacts"
  echo "== $target for ${seconds}s"
  log="$build/fuzz-$name.log"
  # Every input must be answered in bounded time. The refined model's
  # dearest loop it takes (100 turns at 1.1 wire diameters) costs about 6 s
  # of processor time in the release build and several times that under
  # the sanitizers: a run over 60 s is a finding there. The others keep
  # 10 s, a wide margin for slow machines.
  timeout=10
  [ "$target" = refined_fuzz ] && timeout=60
  # On a shared machine the wall clock says more about the load than about
  # the target: the rate is given per second of the processor time it got.
  TIMEFORMAT='%R %U %S'
  if ! { time "$build/fuzz/$target" "$work" "fuzz/corpus/$name" \
      -max_total_time="$seconds" -max_len=65536 -len_control=100 -timeout="$timeout" -rss_limit_mb=2048 \
      -artifact_prefix="$build/fuzz-artifacts/$name-" -print_final_stats=1 >"$log" 2>&1; } 2>"$log.time"; then
    tail -40 "$log"
    echo "$target found a fault (see $build/fuzz-artifacts/ and $log)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  read -r wall user system <"$log.time"
  awk -v t="$target" -v r="$runs" -v w="$wall" -v u="$user" -v s="$system" 'BEGIN {
    printf "%s: %d runs, %.0f s, %.0f per second, %.0f per second of processor time\n", t, r, w, r / w, r / (u + s) }'
done
