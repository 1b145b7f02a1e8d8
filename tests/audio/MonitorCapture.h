#pragma once
#include <QElapsedTimer>
#include <QObject>
#include <memory>
#include <vector>

class QAudioSource;
class QIODevice;

namespace hoshi::testing {

// Records the default input (the test server's loopback of the null sink's monitor) as
// mono floats and keeps when each block arrived, so that a sample's index can be mapped to
// the moment the sink played it on a shared clock.
class MonitorCapture : public QObject
{
    Q_OBJECT
public:
    explicit MonitorCapture(QObject *parent = nullptr);
    ~MonitorCapture() override;

    // Starts recording; false without an input device. `clock` must be running. A short
    // block size keeps the sink at a low latency and times samples closely; a long one
    // (e.g. 2000 ms) leaves the sink at its own latency, as a plain recorder would.
    bool start(const QElapsedTimer &clock, int blockMs = 20);
    // True once the sink has caught up with the recording (the null sink runs up to 2 s
    // ahead when the recording starts); the sample clock is measured from then on.
    bool settled();
    void stop();

    int rate() const { return m_rate; }
    const std::vector<float> &samples() const { return m_samples; }
    qint64 sampleCount() const { return qint64(m_samples.size()); }
    // Clock time in ns at which sample `index` reached the sink: the earliest moment that
    // fits every block's arrival (delivery only ever adds delay).
    double nsOfSample(qint64 index) const;
    // Index of the sample the sink played at clock time `ns`.
    qint64 sampleAtNs(double ns) const;

    // Root mean square level of 10 ms windows over [from, to).
    std::vector<float> envelope(qint64 from, qint64 to) const;
    // Sound segments in [from, to): runs of 10 ms windows above `threshold`, merged across
    // gaps shorter than `bridgeMs`. Each segment is {first sample, end sample}.
    std::vector<std::pair<qint64, qint64>> segments(qint64 from, qint64 to, float threshold = 0.02f,
                                                    int bridgeMs = 60) const;

private:
    void readAvailable();

    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_io = nullptr;
    const QElapsedTimer *m_clock = nullptr;
    int m_rate = 44100;
    int m_channels = 1;
    bool m_float = false;
    std::vector<float> m_samples;
    double m_offsetNs = 0; // clock time of sample 0
    bool m_haveOffset = false;
    qint64 m_startedMs = 0;
    bool m_settled = false;
};

// Pearson correlation of two equally long series (0 when either is flat).
double correlation(const std::vector<float> &a, const std::vector<float> &b);

} // namespace hoshi::testing
