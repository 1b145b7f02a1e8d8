#pragma once
// Test signals and measures shared by the audio tests: tones, files, tone strength, energy.

#include "MonitorCapture.h"
#include "audio/AudioClip.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace hoshi::testing {

inline std::vector<float> tone(int rate, int channels, double seconds, double freq, float amplitude = 0.5f)
{
    const qint64 frames = qint64(std::llround(rate * seconds));
    std::vector<float> s(size_t(frames * channels));
    for (qint64 f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            s[size_t(f * channels + c)] = amplitude * float(std::sin(2 * std::numbers::pi * freq * f / rate));
    return s;
}

inline bool writeFile(const QString &path, int format, int rate, int channels,
                      const std::vector<float> &samples)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *f = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!f)
        return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool ok = sf_writef_float(f, samples.data(), frames) == frames;
    sf_close(f);
    return ok;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Strength of `freq` in the samples relative to their total energy (Goertzel), 0..1.
inline double toneShare(const std::vector<float> &s, int rate, double freq)
{
    const double w = 2 * std::numbers::pi * freq / rate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0, energy = 0;
    for (float x : s) {
        const double s0 = x + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += double(x) * x;
    }
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return energy > 0 ? 2.0 * power / (double(s.size()) * energy) : 0.0;
}

// 440 Hz whose loudness swells three times a second, so that its envelope is recognisable
// at the sink; half a second unless told.
inline AudioClip shapedClip(int ms = 500)
{
    AudioClip clip{44100, 1, {}};
    for (int i = 0; i < 44100 * ms / 1000; ++i) {
        const double t = i / 44100.0;
        const double swell = 0.3 + 0.7 * std::fabs(std::sin(2 * std::numbers::pi * 3 * t));
        clip.samples.push_back(float(0.5 * swell * std::sin(2 * std::numbers::pi * 440 * t)));
    }
    return clip;
}

inline double energy(const std::vector<float> &s, qint64 from, qint64 to)
{
    double e = 0;
    for (qint64 i = std::max<qint64>(0, from); i < std::min<qint64>(to, qint64(s.size())); ++i)
        e += double(s[size_t(i)]) * s[size_t(i)];
    return e;
}

// "500 ms at sample 1234, ..." for the segments a capture heard.
inline QString describe(const MonitorCapture &capture, const std::vector<std::pair<qint64, qint64>> &segments)
{
    QStringList parts;
    for (const auto &[from, to] : segments)
        parts << QStringLiteral("%1 ms at sample %2").arg((to - from) * 1000 / capture.rate()).arg(from);
    return parts.join(QStringLiteral(", "));
}

} // namespace hoshi::testing
