#pragma once
// Sound for the course data: synthetic recordings (tones or speech), recorded files, silence,
// all encoded as MP3 through libsndfile.
//
// Tone recordings (--voice tone) are deterministic, so that tests know their lengths:
//   duration  = 400 ms + 100 ms x (d mod 5), d = the code's last digit (0 when it ends otherwise)
//   frequency = 330 Hz + 55 Hz x (sum of the code's digits mod 8)
// 44100 Hz mono sine at amplitude 0.5 with 10 ms fades in and out.
//
// Speech recordings (--voice speech) come from Open JTalk (OpenJTalk.h), or from espeak-ng on
// the kana reading when the HTS voice is missing; either is trimmed of leading and trailing
// silence, levelled to SpeechLevelDb (Loudness.h) and resampled to 44100 Hz mono.

#include <QByteArray>
#include <QString>

#include <vector>

namespace hoshi::course {

constexpr int ClipRate = 44100;

struct Pcm
{
    int rate = ClipRate;
    int channels = 1;
    std::vector<float> samples; // interleaved
    qint64 frames() const { return channels ? qint64(samples.size()) / channels : 0; }
};

int toneDurationMs(const QString &code);
double toneFrequency(const QString &code);
Pcm makeTone(const QString &code);
Pcm makeSilence(int seconds, int channels);

// Cuts leading and trailing silence, keeping 20 ms before and 50 ms after the sound.
void trimSilence(Pcm &pcm);
// Plays the clip at `tempo` times its speed (below 1 = slower) without changing its pitch.
Pcm changeTempo(const Pcm &pcm, double tempo);
// Brings the clip to the common loudness of recordings and feedback sounds.
void levelSpeech(Pcm &pcm);

// Runs espeak-ng into `tempWav` and returns the trimmed, levelled clip; throws std::runtime_error.
Pcm synthesiseSpeech(const QString &kana, const QString &tempWav);

// Reads a WAV or MP3 file (any rate and channel count) as 44100 Hz mono; throws on failure.
Pcm readSoundFile(const QString &path);

// Writes a 16-bit PCM WAV file; throws on failure.
void writeWav(const Pcm &pcm, const QString &path);

// Encodes to an MP3 file image at constant `kbps`, using `tempPath` as scratch file.
QByteArray encodeMp3(const Pcm &pcm, int kbps, const QString &tempPath);

} // namespace hoshi::course
