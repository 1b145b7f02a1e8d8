#!/usr/bin/env bash
# Sets everything up and runs the whole test suite against a private sound server. A server that
# does not start stops the run (see scripts/test-audio.sh for the opt-out of a machine without sound).
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${HOSHI_BUILD_DIR:-$ROOT/build}"
HOSHI_CMAKE_ARGS="${HOSHI_CMAKE_ARGS:-} -DHOSHI_VOICE=${HOSHI_VOICE:-tone} -DHOSHI_WERROR=ON" "$ROOT/scripts/setup.sh"

source "$ROOT/scripts/test-audio.sh"
trap stop_test_audio EXIT
if ! start_test_audio; then
  echo "test.sh: no test run without the test sound server" >&2
  exit 1
fi

cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" ${CTEST_ARGS:-}
