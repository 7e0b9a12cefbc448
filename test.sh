#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through CTest.
# Exits non-zero on any failure. BUILD_DIR and CMAKE_ARGS may be set to build
# elsewhere or with other options (see the README's developer notes); JOBS
# (default: the cores this process may use) bounds the build and the tests
# that run at once, which a sanitizer build on a shared machine needs.
set -euo pipefail
cd "$(dirname "$0")"

bash tools/install-deps.sh

BUILD_DIR=${BUILD_DIR:-build}
JOBS=${JOBS:-$(nproc)}
cmake -S . -B "$BUILD_DIR" -G Ninja ${CMAKE_ARGS:-}
cmake --build "$BUILD_DIR" -j "$JOBS"

export QT_QPA_PLATFORM=offscreen
# An undefined-behaviour finding ends the test that made it, so that a
# sanitizer build shows it as a failure instead of a line in the output.
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
cd "$BUILD_DIR"
ctest --output-on-failure -j "$JOBS" ${CTEST_ARGS:-}
