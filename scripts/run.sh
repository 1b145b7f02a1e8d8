#!/usr/bin/env bash
# Sets everything up and starts the program on the built-in course.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
HOSHI_CMAKE_ARGS="${HOSHI_CMAKE_ARGS:-} -DHOSHI_VOICE=${HOSHI_VOICE:-speech}" "$ROOT/scripts/setup.sh"
exec "${HOSHI_BUILD_DIR:-$ROOT/build}/program/hoshi" "$@"
