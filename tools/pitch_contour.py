#!/usr/bin/env python3
"""Pitch contour and length of speech clips (MP3 or WAV), to check the course recordings'
accent and vowel length by measurement: an autocorrelation pitch tracker over 40 ms frames
(60-400 Hz, voiced where the normalised peak is above 0.5), printed as the median F0 of each
third of the voiced part, the trend (last third minus first third) and the clip's length.

    tools/pitch_contour.py CLIP...      (MP3 is decoded with lame)
"""
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import wave


def read_mono(path):
    if path.lower().endswith('.mp3'):
        tmp = tempfile.NamedTemporaryFile(suffix='.wav', delete=False)
        tmp.close()
        subprocess.run(['lame', '--quiet', '--decode', path, tmp.name], check=True)
        path = tmp.name
    with wave.open(path) as w:
        rate, channels, width = w.getframerate(), w.getnchannels(), w.getsampwidth()
        raw = w.readframes(w.getnframes())
    if path.startswith(tempfile.gettempdir()):
        os.unlink(path)
    assert width == 2
    samples = struct.unpack('<%dh' % (len(raw) // 2), raw)[::channels]
    return [s / 32768.0 for s in samples], rate


def pitch_track(x, rate):
    step = 4  # work at rate/4 (11025 Hz for 44100)
    x, rate = x[::step], rate // step
    frame, hop = int(0.04 * rate), int(0.01 * rate)
    lo, hi = rate // 400, rate // 60
    track = []
    for start in range(0, len(x) - frame - hi, hop):
        seg = x[start:start + frame + hi]
        energy = sum(v * v for v in seg[:frame])
        if energy < 1e-4:
            continue
        best, lag = 0.0, 0
        for k in range(lo, hi):
            r = sum(seg[i] * seg[i + k] for i in range(0, frame, 2))
            e = sum(seg[i + k] * seg[i + k] for i in range(0, frame, 2))
            c = r / ((energy / 2 * e) ** 0.5 + 1e-12)
            if c > best:
                best, lag = c, k
        if best > 0.5:
            track.append(rate / lag)
    return track


def main():
    for path in sys.argv[1:]:
        x, rate = read_mono(path)
        f0 = pitch_track(x, rate)
        if len(f0) < 3:
            print('%s: %.2f s, no pitch' % (os.path.basename(path), len(x) / rate))
            continue
        n = len(f0) // 3
        parts = [statistics.median(f0[:n]), statistics.median(f0[n:2 * n]), statistics.median(f0[2 * n:])]
        trend = parts[2] - parts[0]
        print('%s: %.2f s, F0 thirds %s Hz, %s (%+.0f Hz)' % (
            os.path.basename(path), len(x) / rate, ' '.join('%.0f' % p for p in parts),
            'falling' if trend < -8 else 'rising' if trend > 8 else 'level', trend))


if __name__ == '__main__':
    main()
