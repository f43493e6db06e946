#!/usr/bin/env bash
# Set-up, then builds and runs every test: once in a normal build, once under
# AddressSanitizer + UndefinedBehaviorSanitizer, then the page's browser tests; then builds the
# fuzz targets with clang.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"

for preset in release asan; do
  echo "=== $preset build ==="
  # The release build is also the strict one: any warning of our own targets fails it.
  strict=()
  if [ "$preset" = release ]; then strict=(-DOSTREL_WERROR=ON); fi
  cmake --preset "$preset" "${strict[@]}" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
  if [ "$preset" = release ]; then
    echo "=== Debian package ==="
    ./scripts/package-test.sh build/release
    echo "=== Documentation's shell blocks ==="
    ./scripts/docs-commands-test.py build/release
  fi
done
# The planner page: the same core built with emscripten, tested in Debian's Chromium against the
# release build's command line. Debian's emscripten finds its node modules here when node is
# not Debian's own.
echo "=== web build (emscripten) and browser tests ==="
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
ctest --preset web
# The libFuzzer targets are only built here, so that the fuzz preset cannot rot; fuzzing them
# is open-ended (see docs/testing.md).
echo "=== fuzz build (clang, libFuzzer) ==="
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
echo "All tests passed in both builds; the fuzz targets build."
