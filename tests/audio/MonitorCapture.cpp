/*
 * Records the default audio input as mono samples and times them against a clock owned by the
 * caller. start tries 44.1 kHz mono float, falls back to 16-bit, and connects readyRead to
 * readAvailable. readAvailable appends the first channel of each frame and keeps, as the clock
 * time of sample 0, the earliest estimate any block allows. settled discards that estimate once
 * 2.5 s have passed so later blocks set it afresh, and nsOfSample and sampleAtNs convert between
 * index and clock time with it. envelope and segments measure loudness over index ranges, and
 * correlation compares two series.
 */
#include "MonitorCapture.h"

#include <QAudioFormat>
#include <QAudioSource>
#include <QMediaDevices>

#include <algorithm>
#include <cmath>

namespace hoshi::testing {

MonitorCapture::MonitorCapture(QObject *parent) : QObject(parent) {}

MonitorCapture::~MonitorCapture()
{
    stop();
}

bool MonitorCapture::start(const QElapsedTimer &clock, int blockMs)
{
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull())
        return false;
    QAudioFormat format;
    format.setSampleRate(44100);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    // Int16 is tried at the same rate and channel count only when the device refuses Float; if
    // both are refused, start fails.
    if (!device.isFormatSupported(format))
        format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return false;
    m_rate = format.sampleRate();
    m_channels = format.channelCount();
    m_float = format.sampleFormat() == QAudioFormat::Float;
    // Only the address is kept, so the clock must outlive the capture; every block reads it.
    m_clock = &clock;
    m_samples.clear();
    m_haveOffset = false;
    m_settled = false;
    // settled counts its 2500 ms from this moment, in the clock's milliseconds.
    m_startedMs = clock.elapsed();
    m_source = std::make_unique<QAudioSource>(device, format);
    // Small blocks: each arrival time then bounds the play time of few samples.
    m_source->setBufferSize(format.bytesForDuration(qint64(blockMs) * 1000));
    m_io = m_source->start();
    if (!m_io || m_source->error() != QAudio::NoError)
        return false;
    connect(m_io, &QIODevice::readyRead, this, &MonitorCapture::readAvailable);
    return true;
}

bool MonitorCapture::settled()
{
    if (!m_settled && m_clock && m_clock->elapsed() - m_startedMs >= 2500) {
        m_settled = true;
        // With the flag cleared, the next block's estimate replaces the offset instead of being
        // compared with estimates made before settling.
        m_haveOffset = false;
    }
    return m_settled;
}

void MonitorCapture::stop()
{
    if (!m_source)
        return;
    // Drains what the device still holds, so the samples recorded last are kept.
    readAvailable();
    m_source->stop();
    m_io = nullptr;
}

void MonitorCapture::readAvailable()
{
    if (!m_io)
        return;
    const QByteArray data = m_io->readAll();
    if (data.isEmpty())
        return;
    const double now = double(m_clock->nsecsElapsed());
    const int frameBytes = m_channels * (m_float ? 4 : 2);
    const qint64 frames = data.size() / frameBytes;
    for (qint64 f = 0; f < frames; ++f) {
        float v;
        if (m_float)
            v = reinterpret_cast<const float *>(data.constData())[f * m_channels];
        else
            v = reinterpret_cast<const qint16 *>(data.constData())[f * m_channels] / 32768.0f;
        m_samples.push_back(v);
    }
    // The last sample of the block was played no later than now.
    const double offset = now - double(m_samples.size()) * 1e9 / m_rate;
    if (!m_haveOffset || offset < m_offsetNs)
        m_offsetNs = offset;
    m_haveOffset = true;
}

double MonitorCapture::nsOfSample(qint64 index) const
{
    return m_offsetNs + double(index) * 1e9 / m_rate;
}

qint64 MonitorCapture::sampleAtNs(double ns) const
{
    // The result is not clamped and may fall outside the recording; envelope and segments clamp
    // their own ranges.
    return qint64(std::llround((ns - m_offsetNs) * m_rate / 1e9));
}

std::vector<float> MonitorCapture::envelope(qint64 from, qint64 to) const
{
    // 441 samples at 44100 Hz; a trailing stretch shorter than a window is dropped.
    const qint64 window = m_rate / 100;
    from = std::max<qint64>(0, from);
    to = std::min(to, sampleCount());
    std::vector<float> env;
    for (qint64 w = from; w + window <= to; w += window) {
        double sum = 0;
        for (qint64 i = w; i < w + window; ++i)
            sum += double(m_samples[size_t(i)]) * m_samples[size_t(i)];
        env.push_back(float(std::sqrt(sum / double(window))));
    }
    return env;
}

std::vector<std::pair<qint64, qint64>> MonitorCapture::segments(qint64 from, qint64 to, float threshold,
                                                                int bridgeMs) const
{
    // Sample-exact edges: a sample is loud when it is part of a loud 1 ms stretch.
    const qint64 step = std::max(1, m_rate / 1000);
    from = std::max<qint64>(0, from);
    to = std::min(to, sampleCount());
    // The default 60 ms is 2646 samples at 44100 Hz.
    const qint64 bridge = qint64(bridgeMs) * m_rate / 1000;
    std::vector<std::pair<qint64, qint64>> out;
    for (qint64 w = from; w + step <= to; w += step) {
        float peak = 0;
        for (qint64 i = w; i < w + step; ++i)
            peak = std::max(peak, std::fabs(m_samples[size_t(i)]));
        if (peak < threshold)
            continue;
        // A loud step that starts within bridge samples of the last segment's end extends that
        // segment; otherwise it opens a new one.
        if (!out.empty() && w - out.back().second <= bridge)
            out.back().second = w + step;
        else
            out.push_back({w, w + step});
    }
    return out;
}

double correlation(const std::vector<float> &a, const std::vector<float> &b)
{
    const size_t n = std::min(a.size(), b.size());
    if (n == 0)
        return 0;
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) {
        ma += a[i];
        mb += b[i];
    }
    ma /= double(n);
    mb /= double(n);
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    // Either series without variation yields 0 rather than a division by zero.
    return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

} // namespace hoshi::testing
