#!/usr/bin/env bash
# Builds the Debian package tireon_VERSION_ARCH.deb with CPack in a Release build folder and prints its path.
#   bash scripts/package.sh                       (folder build, made without tests and benchmarks if new)
#   TIREON_BUILD_DIR=build-test bash scripts/package.sh   (reuses a folder that is already built)
# CPack builds everything the folder builds before it packs, so a folder with tests builds them too.
set -euo pipefail
cd "$(dirname "$0")/.."
# dpkg-dev computes the dependencies (dpkg-shlibdeps); CPack tells executables apart with file.
bash scripts/deps.sh dpkg-dev file
build=${TIREON_BUILD_DIR:-build}
if [ -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
else
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DTIREON_BUILD_TESTS=OFF -DTIREON_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j2
rm -f "$build"/tireon_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/tireon_*.deb)
echo "$deb"
