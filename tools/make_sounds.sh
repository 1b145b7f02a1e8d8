#!/bin/sh
# Makes the feedback and game sounds in course/sounds with sox: 44100 Hz, 16 bit, mono, 0.2-1.2 s each.
set -eu
out=$(cd "$(dirname "$0")/.." && pwd)/course/sounds
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"

fmt="-r 44100 -b 16 -c 1"

# tone FILE SECONDS SYNTH-ARGS...: one note with a soft attack and a decaying tail
tone() {
    f=$1; d=$2; shift 2
    sox -n $fmt "$tmp/$f" synth "$d" "$@" fade q 0.005 "$d" "$(echo "$d * 0.7" | bc -l)"
}

# chord FILE SECONDS FREQ...: several sine notes mixed into one channel
chord() {
    f=$1; d=$2; shift 2
    n=$#
    args=""
    for hz in "$@"; do args="$args sine $hz"; done
    sox -n -r 44100 -b 16 -c "$n" "$tmp/c.wav" synth "$d" $args
    sox "$tmp/c.wav" $fmt "$tmp/$f" remix - fade q 0.005 "$d" "$(echo "$d * 0.6" | bc -l)"
}

# join OUT PARTS...: play the parts one after another, levelled to an RMS of -20 dBFS like the
# recordings (the course builder levels every sound again by the loudness of its sounding part
# when it copies it, see tools/coursebuilder/Loudness.h)
join() {
    o=$1; shift
    files=""
    for p in "$@"; do files="$files $tmp/$p"; done
    sox $files $fmt "$tmp/joined.wav"
    rms=$(sox "$tmp/joined.wav" -n stats 2>&1 | awk '/RMS lev dB/ {print $4}')
    sox "$tmp/joined.wav" "$out/$o" gain "$(echo "-20 - ($rms)" | bc -l)"
}

# ok.wav: right answer - a bright rising two-note chime
tone ok1.wav 0.12 pluck E5
tone ok2.wav 0.30 pluck B5
join ok.wav ok1.wav ok2.wav

# no.wav: wrong answer - a low, soft double buzz
tone no1.wav 0.16 square 180 vol 0.5
sox -n $fmt "$tmp/gap.wav" trim 0 0.06
tone no2.wav 0.22 square 150 vol 0.5
join no.wav no1.wav gap.wav no2.wav

# OK.wav: game, correct pair - a short high sparkle (three fast plucks)
tone k1.wav 0.07 pluck G5
tone k2.wav 0.07 pluck C6
tone k3.wav 0.22 pluck E6
join OK.wav k1.wav k2.wav k3.wav

# Fail.wav: game, a wrong pair was clicked - one short low sawtooth buzz
tone w1.wav 0.32 sawtooth 110 vol 0.6
join Fail.wav w1.wav

# WRONG.wav: game, time is up and the round is lost - three falling notes, the last one long
tone f1.wav 0.22 triangle 392
tone f2.wav 0.22 triangle 349
tone f3.wav 0.55 triangle 262
join WRONG.wav f1.wav f2.wav f3.wav

# pass.wav: game, a round is complete - rising C major arpeggio ending on a chord
tone a1.wav 0.11 pluck C5
tone a2.wav 0.11 pluck E5
tone a3.wav 0.11 pluck G5
chord a4.wav 0.55 523.25 659.25 783.99 1046.5
join pass.wav a1.wav a2.wav a3.wav a4.wav

# Win.wav: game, every word of the lesson is matched - a small fanfare, two chords (G then C)
chord p1.wav 0.18 392 493.88 587.33
sox -n $fmt "$tmp/pgap.wav" trim 0 0.05
chord p2.wav 0.18 392 493.88 587.33
chord p3.wav 0.70 523.25 659.25 783.99 1046.5
join Win.wav p1.wav pgap.wav p2.wav p3.wav
