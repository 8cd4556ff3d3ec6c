#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer target of the report reader with clang under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs it for a bounded
# time (default 60 s; FUZZ_SECONDS overrides) from the seed corpus.
# Exits non-zero when the fuzzer finds a crash, a leak or undefined behaviour.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

seconds="${FUZZ_SECONDS:-60}"
build="${FUZZ_BUILD_DIR:-build-fuzz}"

cmake -S . -B "$build" -G Ninja \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
  -DQUADRIX_SANITIZE=ON -DQUADRIX_FUZZ=ON -DQUADRIX_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target reader_fuzz

# The seed corpus stays as committed; what the fuzzer adds goes elsewhere.
work="$build/fuzz-corpus"
mkdir -p "$work" "$build/fuzz-artifacts"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
"$build/fuzz/reader_fuzz" "$work" fuzz/corpus \
  -max_total_time="$seconds" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$build/fuzz-artifacts/" -print_final_stats=1
