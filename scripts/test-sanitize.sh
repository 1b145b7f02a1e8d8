#!/usr/bin/env bash
# Builds the program and its tests with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan and runs the whole suite with leak detection on, against a private sound server.
# Leaks reported inside third-party libraries are suppressed by name (tests/sanitize/lsan.supp).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${HOSHI_ASAN_BUILD_DIR:-$ROOT/build-asan}"
HOSHI_BUILD_DIR="$BUILD" HOSHI_CMAKE_ARGS="${HOSHI_CMAKE_ARGS:-} -DHOSHI_VOICE=tone -DHOSHI_SANITIZE=ON" \
  "$ROOT/scripts/setup.sh"

source "$ROOT/scripts/test-audio.sh"
trap stop_test_audio EXIT
if ! start_test_audio; then
  echo "test-sanitize.sh: no test run without the test sound server" >&2
  exit 1
fi

# No strict_string_checks: it makes the strndup check read past a counted string that has no
# NUL, which libxkbcommon-x11 passes legitimately (XCB replies) when Qt's xcb platform starts.
export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=0:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$ROOT/tests/sanitize/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The damaged-file test waits longer for a program that runs slower.
export HOSHI_DAMAGED_SLOWDOWN=3
cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" ${CTEST_ARGS:-}
