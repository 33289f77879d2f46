#!/usr/bin/env bash
# Installs what is missing, builds everything (tests and benchmarks) and runs
# the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
build=${TIREON_BUILD_DIR:-build-test}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTIREON_BUILD_TESTS=ON -DTIREON_BUILD_BENCH=ON
cmake --build "$build" -j2
cd "$build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
