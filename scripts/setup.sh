#!/usr/bin/env bash
# Installs the Debian packages the build needs (when missing), configures and builds
# the program and lays out the program folder with the course data in build/program.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${HOSHI_BUILD_DIR:-$ROOT/build}"

PACKAGES=(build-essential cmake pkg-config python3
  qt6-base-dev qt6-multimedia-dev qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n
  libsqlcipher-dev libsndfile1-dev libsoundtouch-dev libfftw3-dev libgcrypt20-dev
  espeak-ng fonts-noto-cjk pulseaudio pulseaudio-utils xvfb xauth x11-utils clang-format
  desktop-file-utils appstream mecab mecab-ipadic-utf8)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${HOSHI_CMAKE_ARGS:-}
cmake --build "$BUILD" -j "$(nproc)"
cmake --build "$BUILD" --target course
