/*
 * Builds, reshapes and writes course sound clips. Clips come from a sound file (read through
 * libsndfile, mixed down to one channel and resampled to ClipRate), from the espeak-ng speech
 * program, or from a synthesised tone or silence. Spoken clips are trimmed of quiet ends and
 * levelled to SpeechLevelDb, and changeTempo stretches a clip with SoundTouch. Clips leave either
 * as 16-bit WAV files or as MP3 bytes; the MP3 bytes pass through a temporary file that is removed
 * once read back. Failures in reading, speaking or writing are thrown as std::runtime_error with a
 * UTF-8 message.
 */
#include "AudioMaker.h"

#include "Loudness.h"

#include <QFile>
#include <QProcess>

#include <SoundTouch.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace hoshi::course {

namespace {

std::runtime_error audioError(const QString &message)
{
    return std::runtime_error(message.toUtf8().toStdString());
}

// Linear resampling of mono samples; enough for speech at these rates.
std::vector<float> resampleMono(const std::vector<float> &in, int from, int to)
{
    if (from == to || in.empty())
        return in;
    const double ratio = double(from) / to;
    // n counts the output samples whose source position i*ratio stays inside the input: 5 samples
    // going from 22050 to 44100 give ratio 0.5 and floor(4/0.5)+1 = 9 samples, the last at
    // position 4.0.
    const size_t n = size_t(std::floor((in.size() - 1) / ratio)) + 1;
    std::vector<float> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double pos = i * ratio;
        const size_t k = size_t(pos);
        const double frac = pos - k;
        const float a = in[k];
        // The last output position can land exactly on the last input sample, which has no
        // neighbour to blend with.
        const float b = k + 1 < in.size() ? in[k + 1] : a;
        out[i] = float(a + (b - a) * frac);
    }
    return out;
}

Pcm readMono44100(const QString &path)
{
    SF_INFO info{};
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f)
        throw audioError(
            QStringLiteral("cannot read %1: %2").arg(path, QString::fromUtf8(sf_strerror(nullptr))));
    // The buffer holds interleaved frames; channels is held to at least 1 only for sizing it.
    std::vector<float> inter(size_t(info.frames) * size_t(std::max(1, info.channels)));
    const sf_count_t got = sf_readf_float(f, inter.data(), info.frames);
    sf_close(f);
    // A short read sizes the mono buffer by the frames actually read, and a negative count gives
    // an empty clip.
    std::vector<float> mono(size_t(std::max<sf_count_t>(got, 0)));
    for (size_t i = 0; i < mono.size(); ++i) {
        float sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += inter[i * size_t(info.channels) + size_t(c)];
        mono[i] = sum / float(info.channels);
    }
    Pcm pcm;
    // Only samples is filled here; the other Pcm fields keep their defaults.
    pcm.samples = resampleMono(mono, info.samplerate, ClipRate);
    return pcm;
}

// Opens `path` for writing sound of the clip's rate and channels in `format`.
SNDFILE *openForWriting(const Pcm &pcm, int format, const QString &path, const QString &what)
{
    SF_INFO info{};
    info.samplerate = pcm.rate;
    info.channels = pcm.channels;
    info.format = format;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        throw audioError(
            QStringLiteral("cannot write %1%2: %3").arg(what, path, QString::fromUtf8(sf_strerror(nullptr))));
    return f;
}

} // namespace

int toneDurationMs(const QString &code)
{
    // An empty code or a non-digit last character gives d = 0 and 400 ms; a code ending in 7 gives
    // 400 + 100*2 = 600 ms.
    const QChar last = code.isEmpty() ? QChar() : code.back();
    const int d = last.isDigit() ? last.digitValue() : 0;
    return 400 + 100 * (d % 5);
}

double toneFrequency(const QString &code)
{
    int sum = 0;
    for (QChar c : code)
        if (c.isDigit())
            sum += c.digitValue();
    // The digit sum picks one of eight steps of 55 Hz above 330: "123" sums to 6, giving 660 Hz.
    return 330.0 + 55.0 * (sum % 8);
}

Pcm makeTone(const QString &code)
{
    Pcm pcm;
    const size_t n = size_t(toneDurationMs(code)) * ClipRate / 1000;
    const double f = toneFrequency(code);
    // The amplitude ramps linearly over ClipRate/100 samples at each end, at half of full scale.
    const size_t fade = ClipRate / 100;
    pcm.samples.resize(n);
    for (size_t i = 0; i < n; ++i) {
        double env = 1.0;
        if (i < fade)
            env = double(i) / fade;
        else if (n - i < fade)
            env = double(n - i) / fade;
        pcm.samples[i] = float(0.5 * env * std::sin(2 * std::numbers::pi * f * double(i) / ClipRate));
    }
    return pcm;
}

Pcm makeSilence(int seconds, int channels)
{
    Pcm pcm;
    pcm.channels = channels;
    pcm.samples.assign(size_t(seconds) * ClipRate * size_t(channels), 0.0f);
    return pcm;
}

Pcm synthesiseSpeech(const QString &kana, const QString &tempWav)
{
    QProcess p;
    p.start(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("ja"), QStringLiteral("-w"),
                                          tempWav, QStringLiteral("--"), kana});
    // waitForFinished also returns false when the program never starts, so a missing espeak-ng
    // throws here as well.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw audioError(QStringLiteral("espeak-ng failed for '%1': %2")
                             .arg(kana, QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
    Pcm pcm = readMono44100(tempWav);
    QFile::remove(tempWav);
    trimSilence(pcm);
    levelSpeech(pcm);
    // An empty clip after trimming and levelling is an error.
    if (pcm.samples.empty())
        throw audioError(QStringLiteral("espeak-ng produced no sound for '%1'").arg(kana));
    return pcm;
}

void trimSilence(Pcm &pcm)
{
    auto &s = pcm.samples;
    float peak = 0;
    for (float v : s)
        peak = std::max(peak, std::fabs(v));
    if (peak <= 0)
        return;
    // The edges are cut where samples fall below 4% of the peak; an all-zero clip has returned
    // unchanged above.
    const float threshold = peak * 0.04f;
    size_t begin = 0, end = s.size();
    while (begin < end && std::fabs(s[begin]) < threshold)
        ++begin;
    while (end > begin && std::fabs(s[end - 1]) < threshold)
        --end;
    // This keeps 20 ms of lead-in and 50 ms of tail, clamped to the clip: a begin of 500 is less
    // than 882, so it becomes 0.
    begin = begin > size_t(ClipRate / 50) ? begin - size_t(ClipRate / 50) : 0; // 20 ms before
    end = std::min(s.size(), end + size_t(ClipRate / 20));                     // 50 ms after
    s = std::vector<float>(s.begin() + qsizetype(begin), s.begin() + qsizetype(end));
}

Pcm changeTempo(const Pcm &pcm, double tempo)
{
    // A tempo within 0.005 of 1, or an empty clip, returns a copy unchanged.
    if (std::fabs(tempo - 1.0) < 0.005 || pcm.samples.empty())
        return pcm;
    soundtouch::SoundTouch st;
    st.setSampleRate(uint(pcm.rate));
    st.setChannels(uint(pcm.channels));
    st.setTempo(tempo);
    st.setSetting(SETTING_USE_QUICKSEEK, 0);
    st.putSamples(pcm.samples.data(), uint(pcm.frames()));
    // flush pushes the samples still held inside SoundTouch to the output so the tail is not lost.
    st.flush();
    Pcm out;
    out.rate = pcm.rate;
    out.channels = pcm.channels;
    std::vector<float> buffer(4096 * size_t(pcm.channels));
    // receiveSamples counts frames, so the float count is got times the channel count.
    while (const uint got = st.receiveSamples(buffer.data(), 4096))
        out.samples.insert(out.samples.end(), buffer.begin(),
                           buffer.begin() + qsizetype(got * uint(pcm.channels)));
    return out;
}

void levelSpeech(Pcm &pcm)
{
    levelTo(pcm.samples, pcm.rate, SpeechLevelDb);
}

Pcm readSoundFile(const QString &path)
{
    return readMono44100(path);
}

void writeWav(const Pcm &pcm, const QString &path)
{
    SNDFILE *f = openForWriting(pcm, SF_FORMAT_WAV | SF_FORMAT_PCM_16, path, QString());
    const sf_count_t written = sf_writef_float(f, pcm.samples.data(), pcm.frames());
    sf_close(f);
    // A short write throws only after the file is closed.
    if (written != pcm.frames())
        throw audioError(QStringLiteral("cannot write %1").arg(path));
}

QByteArray encodeMp3(const Pcm &pcm, int kbps, const QString &tempPath)
{
    SNDFILE *f =
        openForWriting(pcm, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, tempPath, QStringLiteral("MP3 "));
    // The compression level must be set before the bitrate mode.
    double level = (320.0 - kbps) / (320.0 - 32.0);
    sf_command(f, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    int mode = SF_BITRATE_MODE_CONSTANT;
    sf_command(f, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    const sf_count_t frames = pcm.frames();
    // A clip with no frames skips the write, so written equals frames at 0.
    const sf_count_t written = frames ? sf_writef_float(f, pcm.samples.data(), frames) : 0;
    sf_close(f);
    if (written != frames)
        throw audioError(QStringLiteral("MP3 encoding failed for %1").arg(tempPath));
    QFile file(tempPath);
    if (!file.open(QIODevice::ReadOnly))
        throw audioError(QStringLiteral("cannot read back %1").arg(tempPath));
    QByteArray bytes = file.readAll();
    file.close();
    QFile::remove(tempPath);
    return bytes;
}

} // namespace hoshi::course
