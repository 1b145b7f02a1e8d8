#!/usr/bin/env bash
# Sets everything up and runs the whole test suite against a private sound server.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${HOSHI_BUILD_DIR:-$ROOT/build}"
HOSHI_CMAKE_ARGS="${HOSHI_CMAKE_ARGS:-} -DHOSHI_VOICE=${HOSHI_VOICE:-tone} -DHOSHI_WERROR=ON" "$ROOT/scripts/setup.sh"

source "$ROOT/scripts/test-audio.sh"
start_test_audio
trap stop_test_audio EXIT

cd "$BUILD"
ctest --output-on-failure -j "$(nproc)" ${CTEST_ARGS:-}
