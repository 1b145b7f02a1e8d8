# Private PulseAudio daemon for the tests: a null sink and a loopback source made from its monitor.
# Source this file, then call start_test_audio / stop_test_audio.
#
# start_test_audio returns non-zero, saying why, when the server does not come up: the sink and
# recorder tests would otherwise fail (or, worse, pass on the players' silent clocks). A machine
# without sound may opt out with HOSHI_TEST_WITHOUT_SOUND=1: the tests then skip what needs the
# server. Under CI (CI set and not "false"/"0") the opt-out is refused.

# True when running under CI, where no test may be left out for want of sound.
test_audio_under_ci() {
  case "${CI:-}" in
    "" | 0 | false | FALSE | False) return 1 ;;
    *) return 0 ;;
  esac
}

start_test_audio() {
  export XDG_RUNTIME_DIR="$(mktemp -d /tmp/hoshi-audio.XXXXXX)"
  chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
  export HOME_BEFORE_AUDIO="${HOME:-}"
  export HOSHI_TEST_AUDIO=0
  local log="$XDG_RUNTIME_DIR/pulseaudio.log" why=""
  if test_audio_under_ci && [ "${HOSHI_TEST_WITHOUT_SOUND:-}" = 1 ]; then
    echo "error: HOSHI_TEST_WITHOUT_SOUND=1 is not honoured under CI: the sound tests must run" >&2
    return 1
  fi
  if ! command -v pulseaudio >/dev/null || ! command -v pactl >/dev/null; then
    why="pulseaudio or pactl is not installed (packages pulseaudio, pulseaudio-utils)"
  elif ! pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit --system=false -n \
    --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix >"$log" 2>&1; then
    why="'$(command -v pulseaudio)' failed to start: $(tail -3 "$log" | tr '\n' ' ')"
  else
    for _ in $(seq 1 50); do
      pactl info >/dev/null 2>&1 && break
      sleep 0.1
    done
    if ! pactl info >/dev/null 2>&1; then
      why="the daemon started but does not answer on $PULSE_RUNTIME_PATH: $(tail -3 "$log" | tr '\n' ' ')"
    elif ! pactl load-module module-remap-source master=nullsink.monitor source_name=loopin >/dev/null \
      || ! pactl set-default-sink nullsink || ! pactl set-default-source loopin; then
      why="the null sink or its loopback source could not be set up"
    fi
  fi
  if [ -z "$why" ]; then
    export HOSHI_TEST_AUDIO=1
    return 0
  fi
  if [ "${HOSHI_TEST_WITHOUT_SOUND:-}" = 1 ]; then
    echo "warning: no test sound server: $why" >&2
    echo "warning: HOSHI_TEST_WITHOUT_SOUND=1: the tests that need it are skipped" >&2
    return 0
  fi
  echo "error: the test sound server did not start: $why" >&2
  echo "error: without it the sink and recorder tests cannot run; on a machine without sound set" \
    "HOSHI_TEST_WITHOUT_SOUND=1 to skip them (not honoured under CI)" >&2
  return 1
}

stop_test_audio() {
  pulseaudio --kill >/dev/null 2>&1 || true
  rm -rf "$XDG_RUNTIME_DIR"
}
