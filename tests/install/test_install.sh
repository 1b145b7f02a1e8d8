#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the result: the validators accept the
# desktop entry and the metadata, the icons are there, the command line answers, and the
# installed program started with a fresh home shows its main window and keeps its settings
# in that home's XDG folders (and --home keeps everything in the given folder).
#   test_install.sh BUILD_DIR VERSION
set -euo pipefail
BUILD="$1"
VERSION="$2"
if [ ! -f "$BUILD/program/data/Content.ini" ]; then
  echo "SKIP: the course is not built (cmake --build $BUILD --target course)"
  exit 77
fi
WORK="$(mktemp -d)"
PIDS=()
cleanup() {
  for p in "${PIDS[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

PREFIX="$WORK/prefix"
cmake --install "$BUILD" --prefix "$PREFIX" > "$WORK/install.log" || { cat "$WORK/install.log"; fail "cmake --install"; }
HOSHI="$PREFIX/bin/hoshi"
[ -x "$HOSHI" ] || fail "no executable in $PREFIX/bin"
[ -f "$PREFIX/share/hoshi/data/Content.ini" ] || fail "no course in share/hoshi"
[ -d "$PREFIX/share/hoshi/Help" ] || fail "no Help in share/hoshi"
[ ! -e "$PREFIX/share/hoshi/hoshi" ] || fail "the executable was copied into share/hoshi"
for f in Config.ini data/TempDB.dat data/WZStrList.dat Temp; do
  [ ! -e "$PREFIX/share/hoshi/$f" ] || fail "a run's file was installed: $f"
done

desktop-file-validate "$PREFIX"/share/applications/*.desktop || fail "desktop-file-validate"
appstreamcli validate --no-net "$PREFIX"/share/metainfo/*.metainfo.xml || fail "appstreamcli validate"
for size in 16 22 24 32 48 64 128 256; do
  png="$PREFIX/share/icons/hicolor/${size}x${size}/apps/hoshi.png"
  [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "icon $png"
done
[ -f "$PREFIX/share/icons/hicolor/scalable/apps/hoshi.svg" ] || fail "scalable icon"

# The command line, without a display.
"$HOSHI" --version | grep -qx "hoshi $VERSION" || fail "--version"
"$HOSHI" --help | grep -q -- "--home" || fail "--help"
set +e
env -u DISPLAY "$HOSHI" --no-such-option > /dev/null 2> "$WORK/err"
rc=$?
set -e
[ "$rc" -eq 2 ] || fail "an unknown option exits with $rc, not 2"
grep -q "no-such-option" "$WORK/err" || fail "an unknown option is not named: $(cat "$WORK/err")"

# Starts the installed program on the X server (arguments go to the program), waits for its
# main window and for a settings file, then ends it.
start_and_wait() {
  local settings="$1"
  shift
  HOME="$WORK/home" HOSHI_SPLASH_MS=100 QT_QPA_PLATFORM=xcb "$HOSHI" "$@" > "$WORK/run.log" 2>&1 &
  local pid=$!
  PIDS+=("$pid")
  local window=0
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || { cat "$WORK/run.log"; fail "the program ended early"; }
    if [ "$window" -eq 0 ] && xwininfo -root -tree | grep -q "Hoshi.*v$VERSION"; then window=1; fi
    if [ "$window" -eq 1 ] && [ -s "$settings" ]; then
      kill "$pid"
      wait "$pid" 2>/dev/null || true
      return 0
    fi
    sleep 0.2
  done
  cat "$WORK/run.log"
  xwininfo -root -tree | head -40
  fail "no main window ($window) or no settings in $settings"
}
export WORK HOSHI VERSION

run_on_display() {
  rm -rf "$WORK/home"
  mkdir -p "$WORK/home"
  # Only the fresh home decides where user folders are.
  env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_CACHE_HOME -u HOSHI_HOME \
    xvfb-run -a -s "-screen 0 1280x1024x24" \
    bash -c "set -euo pipefail; PIDS=(); $(declare -f start_and_wait fail); start_and_wait \"\$@\"" _ "$@"
}

# Installed: settings in the home's XDG folder, nothing written beside the program.
run_on_display "$WORK/home/.config/Hoshi/hoshi/Config.ini"
[ -z "$(find "$PREFIX" -newer "$WORK/install.log" -not -type d)" ] || fail "the run wrote into the prefix"

# Portable through --home: everything in that folder, nothing in the home.
PORTABLE="$WORK/portable"
cp -r "$PREFIX/share/hoshi" "$PORTABLE"
run_on_display "$PORTABLE/Config.ini" --home "$PORTABLE"
[ ! -e "$WORK/home/.config/Hoshi" ] || fail "--home wrote settings into the home folder"
echo "install test passed"
