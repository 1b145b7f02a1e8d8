#!/usr/bin/env bash
# Sets everything up and starts the program on the built-in course.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$ROOT/scripts/setup.sh"
exec "${HOSHI_BUILD_DIR:-$ROOT/build}/program/hoshi" "$@"
