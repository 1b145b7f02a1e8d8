#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

namespace hoshi {

// Decoded sound: interleaved float samples in -1..1.
struct AudioClip
{
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
    qint64 durationMs() const { return rate > 0 ? frames() * 1000 / rate : 0; }
    bool isEmpty() const { return samples.empty(); }
};

// Bounds of a sound the program plays; a file outside them is a damaged clip.
namespace cliplimits {
constexpr int MinRate = 8000;
constexpr int MaxRate = 192000;
constexpr int MaxChannels = 2;
constexpr qint64 MaxSeconds = 600;
// A compressed stream carries at least this many bytes per second of sound.
constexpr qint64 MinCompressedBytesPerSecond = 100;
} // namespace cliplimits

// What a sound file declares about itself before it is decoded.
struct ClipHeader
{
    int rate = 0;
    int channels = 0;
    qint64 frames = 0;      // declared frame count (an estimate for compressed streams)
    int bytesPerSample = 0; // 0 for compressed streams
    qint64 byteSize = 0;    // size of the whole file
};

// Why a sound with this header cannot be played (damaged or absurd), or empty when it can.
QString clipHeaderProblem(const ClipHeader &header);
// The bytes per sample of a libsndfile format, 0 for compressed streams.
int sampleBytesOfFormat(int sndfileFormat);

// Decodes a WAV or MP3 file (anything libsndfile reads) at the file's own rate.
bool decodeAudioFile(const QString &path, AudioClip &clip, QString *error = nullptr);
// The same from bytes held in memory.
bool decodeAudioMemory(const QByteArray &bytes, AudioClip &clip, QString *error = nullptr);

// Converts to the given rate and channel count: channels are duplicated (mono to all) or
// mixed down, the rate is changed by linear interpolation.
AudioClip convertClip(const AudioClip &clip, int rate, int channels);

// Maps interleaved frames from one channel count to another (mono to both, stereo to
// mono by averaging, otherwise the first channels / the last channel repeated).
void mapChannels(const float *in, qint64 frames, int inChannels, float *out, int outChannels);

// Linear-interpolation resampler that keeps its state between blocks, so a stream cut
// into blocks resamples without seams.
class LinearResampler
{
public:
    void reset(int inRate, int outRate, int channels);
    // Appends the resampled frames of `in` (interleaved, `channels` wide) to `out`.
    void process(const float *in, qint64 frames, std::vector<float> &out);
    int inRate() const { return m_inRate; }
    int outRate() const { return m_outRate; }
    int channels() const { return m_channels; }

private:
    int m_inRate = 0;
    int m_outRate = 0;
    int m_channels = 0;
    double m_pos = 0.0;        // position of the next output frame, in input frames relative to m_last
    std::vector<float> m_last; // the last input frame of the previous block
};

} // namespace hoshi
