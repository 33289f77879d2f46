#!/usr/bin/env bash
# Builds and runs the tests under sanitizers: every test under AddressSanitizer with
# UndefinedBehaviorSanitizer, and the tests labelled "threads" (their code runs on more than one thread:
# file jobs, the file test, the window's worker, tireon-cli's jobs; see tests/CMakeLists.txt) under
# ThreadSanitizer. Any report fails the run.
#   bash scripts/sanitize.sh [address] [thread]     (both when none is named)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
bash scripts/deps.sh
modes=("$@")
[ ${#modes[@]} -gt 0 ] || modes=(address thread)

configure() { # build-dir sanitizers
  cmake -S . -B "$1" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" \
    -DTIREON_BUILD_TESTS=ON -DTIREON_BUILD_BENCH=OFF "-DTIREON_SANITIZE=$2"
}

for mode in "${modes[@]}"; do
  case $mode in
  address)
    build=${TIREON_ASAN_BUILD_DIR:-build-asan}
    configure "$build" "address;undefined"
    cmake --build "$build" -j2
    (
      cd "$build"
      export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1:abort_on_error=0:detect_stack_use_after_return=1:check_initialization_order=1"
      export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
      export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
      QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2
    )
    ;;
  thread)
    build=${TIREON_TSAN_BUILD_DIR:-build-tsan}
    configure "$build" "thread"
    # Each test's target has its name; building it builds what it runs.
    mapfile -t threaded < <(cd "$build" && ctest -N -L threads | sed -n 's/^ *Test *#[0-9]*: //p')
    [ ${#threaded[@]} -gt 0 ] || { echo "no test is labelled threads" >&2; exit 1; }
    cmake --build "$build" -j2 --target "${threaded[@]}"
    (
      cd "$build"
      export TSAN_OPTIONS="suppressions=$root/tests/sanitizers/tsan.supp:halt_on_error=1:second_deadlock_stack=1:history_size=4"
      QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j2 -L threads
    )
    ;;
  *)
    echo "unknown sanitizer run: $mode (address or thread)" >&2
    exit 2
    ;;
  esac
done
