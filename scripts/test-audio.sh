# Private PulseAudio daemon for the tests: a null sink and a loopback source made from its monitor.
# Source this file, then call start_test_audio / stop_test_audio.
start_test_audio() {
  export XDG_RUNTIME_DIR="$(mktemp -d /tmp/hoshi-audio.XXXXXX)"
  chmod 700 "$XDG_RUNTIME_DIR"
  export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
  export HOME_BEFORE_AUDIO="${HOME:-}"
  pulseaudio --daemonize=yes --exit-idle-time=-1 --disallow-exit --system=false -n \
    --load="module-null-sink sink_name=nullsink" --load=module-native-protocol-unix >/dev/null 2>&1 || true
  for _ in $(seq 1 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  if pactl info >/dev/null 2>&1; then
    pactl load-module module-remap-source master=nullsink.monitor source_name=loopin >/dev/null
    pactl set-default-sink nullsink
    pactl set-default-source loopin
    export HOSHI_TEST_AUDIO=1
  else
    echo "warning: no test sound server; audio tests run without one" >&2
    export HOSHI_TEST_AUDIO=0
  fi
}

stop_test_audio() {
  pulseaudio --kill >/dev/null 2>&1 || true
  rm -rf "$XDG_RUNTIME_DIR"
}
