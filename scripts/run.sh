#!/usr/bin/env bash
# Builds Quadrix and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -G Ninja
cmake --build build --target quadrix
exec build/app/quadrix
