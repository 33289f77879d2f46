#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# each for a bounded time on a scratch copy of its seed corpus. Any crash, leak, timeout, sanitizer report or
# failed property fails the script.
#
#   TIREON_FUZZ_SECONDS    seconds per target (default 60)
#   TIREON_FUZZ_BUILD_DIR  build folder (default build-fuzz, relative to the repository)
#   TIREON_FUZZ_TARGETS    targets to run (default: all four)
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${TIREON_FUZZ_SECONDS:-60}"
build="${TIREON_FUZZ_BUILD_DIR:-build-fuzz}"
targets="${TIREON_FUZZ_TARGETS:-fuzz_keyfile fuzz_decrypt fuzz_calculator fuzz_criteria}"

# libFuzzer's runtime (libclang_rt.fuzzer-x86_64.a) ships in libclang-rt-14-dev.
runtime_present() {
  compgen -G "/usr/lib/llvm-14/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null
}
bash scripts/deps.sh
if ! command -v clang++ >/dev/null || ! runtime_present; then
  echo "fuzz.sh: installing clang and libclang-rt-14-dev"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTIREON_BUILD_TESTS=OFF -DTIREON_BUILD_BENCH=OFF -DTIREON_BUILD_FUZZ=ON \
  -DTIREON_SANITIZE="address;undefined" >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j2 --target $targets

export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1:detect_leaks=1:symbolize=1"
export UBSAN_OPTIONS="halt_on_error=1:abort_on_error=1:print_stacktrace=1"
# LeakSanitizer runs with no suppressions: the targets call no Qt code that keeps one-time allocations.

max_len() {
  case "$1" in
    fuzz_keyfile) echo 16384 ;;   # a key of 21 rounds of one-bit segments is about 40 KiB; mutations stay small
    fuzz_decrypt) echo 4096 ;;    # header, several chunks of the small chunk sizes
    fuzz_calculator) echo 8200 ;; # two texts of up to 4096 characters
    fuzz_criteria) echo 8192 ;;
  esac
}

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failed=0
summary=()
for target in $targets; do
  corpus="$scratch/$target"
  mkdir -p "$corpus"
  # The key-file target starts from the key files of the tests themselves, valid and damaged.
  seeds="tests/fuzz/corpus/$target"
  [[ $target == fuzz_keyfile ]] && seeds="tests/config/data/keyfiles"
  cp -r "$seeds/." "$corpus/" 2>/dev/null || true
  dict=()
  [[ -f "tests/fuzz/$target.dict" ]] && dict=(-dict="tests/fuzz/$target.dict")
  log="$scratch/$target.log"
  echo "== $target: ${seconds}s"
  status=0
  "$build/tests/fuzz/$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
    -rss_limit_mb=2048 -max_len="$(max_len "$target")" -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$scratch/$target-" >"$log" 2>&1 || status=$?
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  last="$(grep -E '^#[0-9]+' "$log" | tail -1 || true)"
  cov="$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$last")"
  ft="$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")"
  execs="$(sed -n 's/.*exec\/s: \([0-9]*\).*/\1/p' <<<"$last")"
  time="$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)"
  if [[ $status -ne 0 ]]; then
    failed=1
    echo "---- $target failed (exit $status); end of its log:"
    tail -n 60 "$log"
    for artifact in "$scratch/$target-"*; do
      [[ -e "$artifact" ]] || continue
      mkdir -p "$build/fuzz-artifacts"
      cp "$artifact" "$build/fuzz-artifacts/"
      echo "reproducer kept: $build/fuzz-artifacts/$(basename "$artifact")"
    done
    summary+=("$target: FAILED (exit $status) after ${runs:-?} runs")
  else
    summary+=("$target: ok, ${runs:-?} runs, cov ${cov:-?}, ft ${ft:-?}, ${execs:-?} exec/s, ${time:-?} s")
  fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit $failed
