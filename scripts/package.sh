#!/usr/bin/env bash
# Builds the program and the course (as scripts/setup.sh does), then the Debian package, and
# checks it with lintian: an error or a warning fails. Prints the info tags that remain and the
# hardening of the executable.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${HOSHI_BUILD_DIR:-$ROOT/build}"
"$ROOT/scripts/setup.sh"

for tool in lintian binutils; do
  if ! dpkg-query -W -f='${Status}' "$tool" 2>/dev/null | grep -q "install ok installed"; then
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "$tool"
  fi
done

cd "$BUILD"
rm -f hoshi_*.deb
cpack -G DEB
deb="$(ls hoshi_*.deb)"
echo "== $deb: $(du -h "$deb" | cut -f1)"
lintian --fail-on error,warning --info --display-level ">=info" "$deb"
echo "== lintian: no errors, no warnings"

# The executable as packaged: stripped, PIE, full RELRO, immediate binding, fortified, stack protector.
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT
dpkg-deb -x "$deb" "$dir"
exe="$dir/usr/bin/hoshi"
readelf -h "$exe" | grep 'Type:'
readelf -l "$exe" | grep -o 'GNU_RELRO'
readelf -d "$exe" | grep -E 'BIND_NOW|FLAGS'
readelf -W --dyn-syms "$exe" | grep -oE '__[a-z_]+_chk|__stack_chk_fail' | sort -u | head -5
readelf -S "$exe" | grep -c '\.debug_' | sed 's/^/debug sections: /'
