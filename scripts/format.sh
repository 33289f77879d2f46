#!/usr/bin/env bash
# Checks that every C++ file follows .clang-format (clang-format 14 from Debian); with --fix, formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh clang-format
mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.inc')
if [ "${1:-}" = --fix ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "format.sh: the files above drift from .clang-format; run bash scripts/format.sh --fix" >&2
  exit 1
fi
