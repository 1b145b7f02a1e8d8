#!/usr/bin/env bash
# Fetches the HTS voice of the course recordings (Debian package hts-voice-nitech-jp-atr503-m001,
# component contrib) into a folder of the build, without touching the system's package sources:
# a private sources list naming the archive this machine already uses, `apt-get update` and
# `apt-get download` against private state folders, then `dpkg -x`.
# Usage: fetch-voice.sh [--optional] DEST   (the voice ends up as DEST/nitech_jp_atr503_m001.htsvoice)
# Exits 0 with the voice in place, 1 when it cannot be had; with --optional it exits 0 then too
# (the course build then falls back to another synthesiser and says so), except under CI (CI set
# and not "false"/"0"), where the speech path must be built and tested on every run.
set -uo pipefail
optional=0
[ "${1:-}" = "--optional" ] && optional=1 && shift
DEST="${1:?usage: fetch-voice.sh [--optional] DEST}"
under_ci() {
  case "${CI:-}" in
    "" | 0 | false | FALSE | False) return 1 ;;
    *) return 0 ;;
  esac
}
fail() {
  echo "fetch-voice: $*" >&2
  if [ $optional -eq 1 ] && ! under_ci; then
    echo "fetch-voice: going on without the voice: the course is spoken by espeak-ng and the" \
      "course builder's speech tests fail" >&2
    exit 0
  fi
  under_ci && echo "fetch-voice: CI needs the voice (the course's default speech and its tests): failing" >&2
  exit 1
}
PACKAGE=hts-voice-nitech-jp-atr503-m001
VOICE=nitech_jp_atr503_m001.htsvoice
mkdir -p "$DEST"
DEST="$(cd "$DEST" && pwd)"

if [ -s "$DEST/$VOICE" ]; then
  echo "fetch-voice: $DEST/$VOICE is present"
  exit 0
fi
installed="/usr/share/hts-voice/nitech-jp-atr503-m001/$VOICE"
if [ -s "$installed" ]; then
  cp "$installed" "$DEST/$VOICE" && echo "fetch-voice: copied the installed voice $installed" && exit 0
fi

# The archive URI and suite of this machine's Debian sources (deb822 .sources or sources.list).
uri="" suite=""
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  u=$(awk '/^URIs:/ {print $2; exit}' "$f")
  s=$(awk '/^Suites:/ {print $2; exit}' "$f")
  case "$u" in *security*) continue ;; esac
  [ -n "$u" ] && [ -n "$s" ] && uri=$u suite=$s && break
done
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
  read -r uri suite < <(awk '$1 == "deb" && $0 !~ /security/ {
    for (i = 2; i <= NF; i++) if ($i !~ /^\[/ && $i !~ /\]$/) { print $i, $(i + 1); exit } }' /etc/apt/sources.list)
fi
if [ -z "$uri" ] || [ -z "$suite" ]; then
  fail "no Debian archive found in /etc/apt/sources.list(.d); voice not fetched"
fi

work="$DEST/apt"
rm -rf "$work"
mkdir -p "$work/lists/partial" "$work/cache/archives/partial" "$work/deb"
echo "deb $uri $suite contrib" >"$work/sources.list"
apt_private=(-o "Dir::Etc::SourceList=$work/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o Debug::NoLocking=1)
# Root's apt drops to the _apt user, which cannot write into this private folder.
[ "$(id -u)" -eq 0 ] && apt_private+=(-o APT::Sandbox::User=root)
echo "fetch-voice: reading '$suite contrib' of $uri with a private sources list ($work/sources.list);"
echo "fetch-voice: the system's package sources and lists are not changed"
if ! apt-get "${apt_private[@]}" -qq update >"$work/log" 2>&1; then
  fail "apt-get update of the private list failed: $(tail -1 "$work/log")"
fi
if ! (cd "$work/deb" && apt-get "${apt_private[@]}" -qq download "$PACKAGE" >>"$work/log" 2>&1); then
  fail "apt-get download $PACKAGE failed: $(tail -1 "$work/log")"
fi
deb=$(ls "$work"/deb/*.deb 2>/dev/null | head -1)
dpkg -x "$deb" "$work/root" || fail "cannot unpack $deb"
found=$(find "$work/root" -name "$VOICE" | head -1)
if [ -z "$found" ]; then
  fail "$deb holds no $VOICE"
fi
cp "$found" "$DEST/$VOICE"
echo "fetch-voice: downloaded $(basename "$deb") and unpacked $VOICE into $DEST (nothing installed)"
rm -rf "$work"
