/*
 * Streams sound to and from disk through libsndfile. AudioFileReader opens a file only after the
 * same header check as clip decoding, hands out one second of frames per ReadFile, and closes the
 * file as damaged once it decodes past the longest accepted sound. AudioFileWriter creates a
 * constant-bit-rate MP3 in the format that SetFormatMP3 set beforehand; each WriteFile block is
 * mapped to the output channels and resampled by one LinearResampler kept across calls. Both
 * report failure by returning false, with a stored number and text.
 */
#include "audio/AudioFile.h"

#include "audio/AudioClip.h"

#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

#include <algorithm>

namespace hoshi {

namespace {
// Error numbers: 0 none, else the libsndfile error code (1..), or these.
constexpr int ErrorNotOpen = 1000;
// Also set when WriteFile is given a non-positive rate or channel count.
constexpr int ErrorBadFormat = 1001;
constexpr int ErrorDamaged = 1002;
} // namespace

AudioFileReader::~AudioFileReader()
{
    CloseFile();
}

bool AudioFileReader::OpenFile(const QString &path)
{
    // Closing first lets one reader be reopened on another file.
    CloseFile();
    SF_INFO info{};
    m_file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!m_file) {
        // Kept at 1 or more so that a failed open never reads as success.
        m_error = std::max(1, sf_error(nullptr));
        m_errorText = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    const QString problem = clipHeaderProblem({info.samplerate, info.channels, info.frames,
                                               sampleBytesOfFormat(info.format), QFileInfo(path).size()});
    if (!problem.isEmpty()) {
        CloseFile();
        m_error = ErrorDamaged;
        m_errorText = problem;
        return false;
    }
    m_rate = info.samplerate;
    m_channels = info.channels;
    m_framesRead = 0;
    m_error = 0;
    m_errorText.clear();
    return true;
}

std::vector<float> AudioFileReader::ReadFile()
{
    std::vector<float> block;
    if (!m_file)
        return block;
    // One second of frames: at 44100 Hz stereo this is 44,100 frames, or 88,200 samples.
    block.resize(size_t(m_rate) * size_t(m_channels));
    const sf_count_t got = sf_readf_float(m_file, block.data(), m_rate);
    // A negative count from libsndfile counts as nothing read.
    block.resize(size_t(std::max<sf_count_t>(got, 0)) * size_t(m_channels));
    m_framesRead += std::max<sf_count_t>(got, 0);
    // A stream that decodes longer than any sound the program accepts is damaged: stop there.
    if (m_framesRead > cliplimits::MaxSeconds * m_rate) {
        CloseFile();
        m_error = ErrorDamaged;
        m_errorText = QStringLiteral("sound longer than %1 s").arg(cliplimits::MaxSeconds);
        block.clear();
    }
    return block;
}

void AudioFileReader::CloseFile()
{
    if (m_file)
        sf_close(m_file);
    // Set to null so that a second close, or the destructor after one, does nothing.
    m_file = nullptr;
}

struct AudioFileWriter::Private
{
    SNDFILE *file = nullptr;
    // These output defaults apply when SetFormatMP3 is not called: 44100 Hz, stereo, 128 kbit/s.
    int outRate = 44100;
    int outChannels = 2;
    int bitrate = 128;
    int inRate = 44100;
    int inChannels = 2;
    LinearResampler resampler;
    std::vector<float> mapped;
    std::vector<float> resampled;
};

AudioFileWriter::AudioFileWriter() : d(new Private) {}

AudioFileWriter::~AudioFileWriter()
{
    CloseFile();
    delete d;
}

void AudioFileWriter::SetFormatMP3(int frequency, int bitrateKbps, int channels)
{
    d->outRate = frequency;
    d->bitrate = std::clamp(bitrateKbps, 32, 320);
    d->outChannels = std::clamp(channels, 1, 2);
}

bool AudioFileWriter::CreateFile(const QString &path)
{
    CloseFile();
    SF_INFO info{};
    info.samplerate = d->outRate;
    info.channels = d->outChannels;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    d->file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!d->file) {
        m_error = std::max(1, sf_error(nullptr));
        m_errorText = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    // The compression level picks the bit rate (32..320 kbit/s); it must come before the mode.
    double level = double(320 - d->bitrate) / double(320 - 32);
    int mode = SF_BITRATE_MODE_CONSTANT;
    if (sf_command(d->file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof(level)) != SF_TRUE
        || sf_command(d->file, SFC_SET_BITRATE_MODE, &mode, sizeof(mode)) != SF_TRUE) {
        m_error = ErrorBadFormat;
        m_errorText = QString::fromUtf8(sf_strerror(d->file));
        sf_close(d->file);
        d->file = nullptr;
        // The half-configured file is deleted, so no unusable MP3 is left on disk.
        QFile::remove(path);
        return false;
    }
    // The input format starts equal to the output format, so WriteFile(block) with no format given
    // writes blocks as they are until SetFormatArray changes it.
    SetFormatArray(d->outRate, d->outChannels);
    m_error = 0;
    m_errorText.clear();
    return true;
}

void AudioFileWriter::SetFormatArray(int frequency, int channels)
{
    // When nothing has changed, the resampler keeps its position and last frame, so consecutive
    // blocks join without seams.
    if (frequency == d->inRate && channels == d->inChannels && d->resampler.channels() == d->outChannels)
        return;
    d->inRate = frequency;
    d->inChannels = channels;
    d->resampler.reset(frequency, d->outRate, d->outChannels);
}

bool AudioFileWriter::WriteFile(const std::vector<float> &block, int frequency, int channels)
{
    if (frequency <= 0 || channels <= 0) {
        m_error = ErrorBadFormat;
        return false;
    }
    SetFormatArray(frequency, channels);
    return WriteFile(block);
}

bool AudioFileWriter::WriteFile(const std::vector<float> &block)
{
    if (!d->file) {
        m_error = ErrorNotOpen;
        return false;
    }
    // A trailing partial frame is dropped: 5 samples of stereo input make 2 frames.
    const qint64 frames = qint64(block.size()) / d->inChannels;
    if (frames <= 0)
        return true;
    d->mapped.resize(size_t(frames * d->outChannels));
    mapChannels(block.data(), frames, d->inChannels, d->mapped.data(), d->outChannels);
    const std::vector<float> *out = &d->mapped;
    if (d->inRate != d->outRate) {
        d->resampled.clear();
        d->resampler.process(d->mapped.data(), frames, d->resampled);
        out = &d->resampled;
    }
    const sf_count_t outFrames = sf_count_t(out->size()) / d->outChannels;
    // A short write counts as a failure, and the stored number is libsndfile's error, at least 1.
    if (sf_writef_float(d->file, out->data(), outFrames) != outFrames) {
        m_error = std::max(1, sf_error(d->file));
        m_errorText = QString::fromUtf8(sf_strerror(d->file));
        return false;
    }
    return true;
}

void AudioFileWriter::CloseFile()
{
    if (d->file)
        sf_close(d->file);
    d->file = nullptr;
}

} // namespace hoshi
