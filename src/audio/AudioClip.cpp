/*
 * Decodes sound files or in-memory bytes with libsndfile into float clips, and converts clips
 * between channel counts and rates. Both decoders end in readAll, which checks the declared header
 * against cliplimits, reads 4096-frame blocks and refuses a stream that decodes past MaxSeconds.
 * The memory path reads through a cursor of callbacks. convertClip maps channels first and then
 * resamples with LinearResampler, whose carried position and last frame let successive blocks
 * join.
 */
#include "audio/AudioClip.h"

#include <QFile>
#include <QFileInfo>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hoshi {

namespace {

// Read cursor over a byte array for sf_open_virtual.
struct MemoryCursor
{
    // Not owned: the caller's bytes must outlive the virtual file, which readAll closes before
    // decodeAudioMemory returns.
    const QByteArray *bytes;
    sf_count_t pos = 0;
};

sf_count_t memLength(void *user)
{
    return static_cast<MemoryCursor *>(user)->bytes->size();
}

sf_count_t memSeek(sf_count_t offset, int whence, void *user)
{
    auto *c = static_cast<MemoryCursor *>(user);
    // Any whence other than SEEK_CUR or SEEK_END counts from the start. A target outside 0..size
    // fails with -1 and leaves pos unchanged.
    sf_count_t base = whence == SEEK_CUR ? c->pos : whence == SEEK_END ? c->bytes->size() : 0;
    sf_count_t target = base + offset;
    if (target < 0 || target > c->bytes->size())
        return -1;
    c->pos = target;
    return c->pos;
}

sf_count_t memRead(void *ptr, sf_count_t count, void *user)
{
    auto *c = static_cast<MemoryCursor *>(user);
    // At or past the end this yields 0, which ends libsndfile's reading.
    sf_count_t n = std::clamp<sf_count_t>(c->bytes->size() - c->pos, 0, count);
    std::memcpy(ptr, c->bytes->constData() + c->pos, size_t(n));
    c->pos += n;
    return n;
}

// Writes nothing, because the virtual file is opened only for reading.
sf_count_t memWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t memTell(void *user)
{
    return static_cast<MemoryCursor *>(user)->pos;
}

} // namespace

int sampleBytesOfFormat(int format)
{
    // Unknown and compressed sub-formats give 0, which sends clipHeaderProblem to its
    // bytes-per-second test.
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW:
        return 1;
    case SF_FORMAT_PCM_16:
        return 2;
    case SF_FORMAT_PCM_24:
        return 3;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
        return 4;
    case SF_FORMAT_DOUBLE:
        return 8;
    default:
        return 0;
    }
}

namespace {

bool fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

bool readAll(SNDFILE *file, const SF_INFO &info, qint64 byteSize, AudioClip &clip, QString *error)
{
    if (!file)
        return fail(error, QString::fromUtf8(sf_strerror(nullptr)));
    const QString problem = clipHeaderProblem(
        {info.samplerate, info.channels, info.frames, sampleBytesOfFormat(info.format), byteSize});
    if (!problem.isEmpty()) {
        sf_close(file);
        return fail(error, problem);
    }
    clip.rate = info.samplerate;
    clip.channels = info.channels;
    clip.samples.clear();
    // Reserves only for a positive declared count, which the header check has already bounded.
    if (info.frames > 0)
        clip.samples.reserve(size_t(info.frames * info.channels));
    // MP3 frame counts can be estimates; read in blocks until the decoder stops, but
    // never past the longest sound the program accepts.
    const qint64 maxFrames = cliplimits::MaxSeconds * info.samplerate;
    std::vector<float> block(size_t(4096 * info.channels));
    for (;;) {
        sf_count_t got = sf_readf_float(file, block.data(), 4096);
        if (got <= 0)
            break;
        clip.samples.insert(clip.samples.end(), block.begin(), block.begin() + got * info.channels);
        // Checked after each block, so decoding stops at most 4096 frames past the limit, which is
        // 26,460,000 frames at 44100 Hz.
        if (clip.frames() > maxFrames) {
            sf_close(file);
            clip.samples.clear();
            clip.samples.shrink_to_fit();
            return fail(error, QStringLiteral("sound longer than %1 s").arg(cliplimits::MaxSeconds));
        }
    }
    sf_close(file);
    return true;
}

} // namespace

QString clipHeaderProblem(const ClipHeader &h)
{
    using namespace cliplimits;
    // The rate is checked first, so the later frames / rate never divides by zero.
    if (h.rate < MinRate || h.rate > MaxRate)
        return QStringLiteral("sample rate %1 Hz outside %2..%3 Hz").arg(h.rate).arg(MinRate).arg(MaxRate);
    if (h.channels < 1 || h.channels > MaxChannels)
        return QStringLiteral("%1 channels (1..%2 expected)").arg(h.channels).arg(MaxChannels);
    if (h.frames < 0 || h.frames / h.rate > MaxSeconds)
        return QStringLiteral("declared length of %1 frames longer than %2 s").arg(h.frames).arg(MaxSeconds);
    if (h.bytesPerSample > 0) {
        // At 44100 Hz, stereo and 16-bit, 441,000 frames need 441,000 × 2 × 2 = 1,764,000 bytes; a
        // smaller file fails.
        if (h.frames * h.channels * h.bytesPerSample > h.byteSize)
            return QStringLiteral("declares %1 frames but holds %2 bytes").arg(h.frames).arg(h.byteSize);
    } else if (h.frames / h.rate > h.byteSize / MinCompressedBytesPerSecond + 1) {
        return QStringLiteral("declares %1 frames but holds %2 bytes").arg(h.frames).arg(h.byteSize);
    }
    return {};
}

bool decodeAudioFile(const QString &path, AudioClip &clip, QString *error)
{
    SF_INFO info{};
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    return readAll(file, info, QFileInfo(path).size(), clip, error);
}

bool decodeAudioMemory(const QByteArray &bytes, AudioClip &clip, QString *error)
{
    if (bytes.isEmpty()) {
        if (error)
            *error = QStringLiteral("empty sound");
        return false;
    }
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    MemoryCursor cursor{&bytes};
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, &cursor);
    return readAll(file, info, bytes.size(), clip, error);
}

void mapChannels(const float *in, qint64 frames, int inChannels, float *out, int outChannels)
{
    if (inChannels == outChannels) {
        std::memcpy(out, in, size_t(frames * inChannels) * sizeof(float));
        return;
    }
    for (qint64 f = 0; f < frames; ++f) {
        const float *src = in + f * inChannels;
        float *dst = out + f * outChannels;
        // Mixing down to mono averages every channel: the frame (0.2, 0.6) gives 0.4.
        if (outChannels == 1) {
            float sum = 0.0f;
            for (int c = 0; c < inChannels; ++c)
                sum += src[c];
            dst[0] = sum / float(inChannels);
        } else {
            // Otherwise channel c takes input channel c, or the last input channel when c runs
            // past it. Mono to stereo copies the one sample to both channels.
            for (int c = 0; c < outChannels; ++c)
                dst[c] = src[std::min(c, inChannels - 1)];
        }
    }
}

void LinearResampler::reset(int inRate, int outRate, int channels)
{
    m_inRate = inRate;
    m_outRate = outRate;
    m_channels = channels;
    m_pos = 0.0;
    // The last frame stays zero until a block has stored one.
    m_last.assign(size_t(std::max(channels, 0)), 0.0f);
}

void LinearResampler::process(const float *in, qint64 frames, std::vector<float> &out)
{
    if (frames <= 0 || m_channels <= 0)
        return;
    // Equal rates pass the block through and leave m_pos untouched.
    if (m_inRate == m_outRate) {
        out.insert(out.end(), in, in + frames * m_channels);
        return;
    }
    const double step = double(m_inRate) / double(m_outRate);
    const int ch = m_channels;
    out.reserve(out.size() + size_t(double(frames) / step + 2) * size_t(ch));
    // Going from 22050 to 44100 Hz gives a step of 0.5. A 3-frame block starting at m_pos 0 emits
    // positions 0, 0.5, 1, 1.5 and 2, after which m_pos becomes 2.5 − 3 = −0.5.
    while (m_pos <= double(frames - 1)) {
        const double fl = std::floor(m_pos);
        const qint64 i = qint64(fl);
        const float frac = float(m_pos - fl);
        // A negative position lies between the previous block's last frame and this block's first
        // frame; at −0.5 the output is their midpoint.
        const float *a = i < 0 ? m_last.data() : in + i * ch;
        const float *b = in + (i + 1) * ch;
        for (int c = 0; c < ch; ++c)
            out.push_back(frac == 0.0f ? a[c] : a[c] + (b[c] - a[c]) * frac);
        m_pos += step;
    }
    m_pos -= double(frames);
    std::copy(in + (frames - 1) * ch, in + frames * ch, m_last.begin());
}

AudioClip convertClip(const AudioClip &clip, int rate, int channels)
{
    AudioClip out;
    out.rate = rate;
    out.channels = channels;
    // An empty clip gives an empty result that still carries the requested rate and channel count.
    if (clip.isEmpty() || clip.channels <= 0)
        return out;
    std::vector<float> mapped(size_t(clip.frames() * channels));
    mapChannels(clip.samples.data(), clip.frames(), clip.channels, mapped.data(), channels);
    if (clip.rate == rate) {
        out.samples = std::move(mapped);
        return out;
    }
    LinearResampler resampler;
    resampler.reset(clip.rate, rate, channels);
    resampler.process(mapped.data(), clip.frames(), out.samples);
    return out;
}

} // namespace hoshi
