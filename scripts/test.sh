#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Quadrix and runs every test: once as released (then one end-to-end
# session of the real window, and the Debian package built, checked,
# installed and purged), once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then each fuzz target for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh

jobs=$(nproc)
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 0700 "$XDG_RUNTIME_DIR"

# The release build is the package's build: Debian's flags and hardening.
cmake -S . -B build -G Ninja -DQUADRIX_TESTS=ON -DQUADRIX_DEB_BUILDFLAGS=ON
cmake --build build -j "$jobs"
ctest --test-dir build --no-tests=error --output-on-failure -j "$jobs"

# One session of the real window under Xvfb, with real key events; then the
# graph's readout tip under a window manager, with the real pointer; then the
# same session under Wayland (weston in Xvfb).
bash scripts/e2e.sh build
bash scripts/e2e-tip.sh build
bash scripts/e2e-wayland.sh build
# The loop on the bench: a measurement file opened in the refined window, its
# resonance read over the accessibility bus and its point shown on the graph.
bash scripts/e2e-measure.sh build
# The design-from-a-band window end to end: a search, a design used, the undo.
bash scripts/e2e-design.sh build

# The Debian package: lintian, hardening, desktop entry and metainfo; as
# root also installed, tried (versions, man pages, the window's class) and
# purged, leaving nothing behind.
if [ "$(id -u)" -eq 0 ]; then
    bash scripts/package.sh --install build
else
    bash scripts/package.sh build
fi

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# -O1, as AddressSanitizer's authors advise: the checks stay, while the
# refined model's dense solves and the design searches run several times
# faster than unoptimised (a design-coverage case: 32-270 s at -O0).
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DQUADRIX_SANITIZE=ON \
    -DQUADRIX_TESTS=ON
cmake --build build-sanitize -j "$jobs"
ctest --test-dir build-sanitize --no-tests=error --output-on-failure -j "$jobs"
bash scripts/e2e.sh build-sanitize
bash scripts/e2e-tip.sh build-sanitize

# Each fuzz target (reader, number rules, round trip), optimised under the
# sanitizers, for a bounded time each, with leak checks on.
env -u ASAN_OPTIONS -u UBSAN_OPTIONS bash scripts/fuzz.sh "${FUZZ_SECONDS:-45}"
