#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DTIREON_BUILD_TESTS=OFF -DTIREON_BUILD_BENCH=OFF
cmake --build build -j"$(nproc)" --target tireon
exec ./build/src/tireon
