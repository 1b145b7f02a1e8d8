#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for a short time from its committed seeds. A crash input is copied into
# tests/fuzz/regressions/<target>/ (commit it with the fix) and the run fails.
#   HOSHI_FUZZ_SECONDS  seconds per target (default 25)
#   HOSHI_FUZZ_SEED     libFuzzer's seed (default 1; 0 picks a random one). With a fixed seed a
#                       CI run retraces, as far as its time allows, the inputs that longer runs
#                       with the same seed already passed, instead of a new random path; explore
#                       with 0 and more seconds, and keep what that finds as regressions.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${HOSHI_FUZZ_BUILD_DIR:-$ROOT/build-fuzz}"
SECONDS_EACH="${HOSHI_FUZZ_SECONDS:-25}"
SEED="${HOSHI_FUZZ_SEED:-1}"
# Qt's hashes are seeded per process; a fixed seed keeps the coverage of a run reproducible.
export QT_HASH_SEED=0
CXX_FUZZ="$(command -v clang++-14 || command -v clang++)"
CC_FUZZ="$(command -v clang-14 || command -v clang)"
TARGETS=(fielddecoding settings coursesource clip)

mkdir -p "$BUILD"
cmake -S "$ROOT/tests/fuzz" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER="$CXX_FUZZ" -DCMAKE_C_COMPILER="$CC_FUZZ" > "$BUILD/configure.log" 2>&1 ||
  { cat "$BUILD/configure.log"; exit 1; }
cmake --build "$BUILD" -j "$(nproc)"

failed=0
for t in "${TARGETS[@]}"; do
  work="$BUILD/work/$t"
  artifacts="$BUILD/artifacts/$t"
  rm -rf "$work" "$artifacts"
  mkdir -p "$work" "$artifacts"
  cp "$ROOT/tests/fuzz/corpus/$t"/* "$work"/
  log="$BUILD/$t.log"
  set +e
  ASAN_OPTIONS=detect_leaks=1 "$BUILD/fuzz_$t" -max_total_time="$SECONDS_EACH" -seed="$SEED" \
    -rss_limit_mb=2048 -timeout=10 -max_len=65536 -print_final_stats=1 \
    -artifact_prefix="$artifacts/" "$work" > "$log" 2>&1
  rc=$?
  set -e
  runs="$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')"
  echo "fuzz $t: exit $rc, ${runs:-?} runs in ${SECONDS_EACH}s (seed $SEED), corpus $(ls "$work" | wc -l)"
  if [ "$rc" -ne 0 ]; then
    failed=1
    tail -60 "$log"
    mkdir -p "$ROOT/tests/fuzz/regressions/$t"
    for f in "$artifacts"/*; do
      [ -e "$f" ] || continue
      cp "$f" "$ROOT/tests/fuzz/regressions/$t/"
      echo "saved $(basename "$f") into tests/fuzz/regressions/$t/"
    done
  fi
done
exit "$failed"
