/*
 * Draws a live bar spectrum. setSamples applies a Hann window to the newest samples and runs a
 * real FFT through a plan built once in the constructor. It scales the strongest bin of each
 * log-spaced band to 0..1 over 70 dB, then lets bars and peak marks fall gradually before
 * repainting. An event filter on the parent keeps the view the parent's size.
 */
#include "widgets/FrequencyBarsView.h"

#include "audio/SoundRecorder.h"

#include <QEvent>
#include <QPainter>
#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hoshi {

namespace {
constexpr float FloorDb = -70.0f;
// These are per-update falls as fractions of full height; peaks fall slower so they linger above
// the bars.
constexpr float PeakFall = 0.02f;
constexpr float BarFall = 0.08f;
} // namespace

FrequencyBarsView::FrequencyBarsView(QWidget *panel, QColor background, QColor bars, QColor peaks)
    : QWidget(panel), m_background(background), m_bars(bars), m_peakColor(peaks), m_levels(Bands, 0.0f),
      m_peaks(Bands, 0.0f), m_window(WindowSize)
{
    m_in = fftw_alloc_real(WindowSize);
    auto *out = fftw_alloc_complex(WindowSize / 2 + 1);
    m_out = out;
    // FFTW_ESTIMATE builds the plan without timing runs; the plan stays bound to m_in and the
    // output buffer, so both must outlive it.
    m_plan = fftw_plan_dft_r2c_1d(WindowSize, m_in, out, FFTW_ESTIMATE);
    for (int i = 0; i < WindowSize; ++i)
        m_window[size_t(i)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / (WindowSize - 1));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("Input level"));
    if (panel) {
        setGeometry(panel->rect());
        panel->installEventFilter(this);
    }
    show();
}

FrequencyBarsView::~FrequencyBarsView()
{
    fftw_destroy_plan(static_cast<fftw_plan>(m_plan));
    fftw_free(m_in);
    fftw_free(m_out);
}

bool FrequencyBarsView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void FrequencyBarsView::follow(SoundRecorder *recorder)
{
    connect(recorder, &SoundRecorder::inputSamples, this, &FrequencyBarsView::setSamples);
}

void FrequencyBarsView::setSamples(const std::vector<float> &latest)
{
    std::vector<float> target(Bands, 0.0f);
    if (!latest.empty()) {
        const size_t n = std::min<size_t>(latest.size(), WindowSize);
        // If more than WindowSize samples arrive, only the newest are used; if fewer arrive, the
        // rest of the window is zero-padded.
        const size_t offset = latest.size() - n;
        for (int i = 0; i < WindowSize; ++i)
            m_in[i] = size_t(i) < n ? latest[offset + size_t(i)] * m_window[size_t(i)] : 0.0;
        fftw_execute(static_cast<fftw_plan>(m_plan));
        const auto *out = static_cast<const fftw_complex *>(m_out);
        // Bands spaced logarithmically over bins 1 .. WindowSize/2.
        const double maxBin = WindowSize / 2;
        for (int b = 0; b < Bands; ++b) {
            // Band b spans bins 512^(b/32) to 512^((b+1)/32) and is at least one bin wide: band 0
            // is bin 1 alone, and band 31 starts near bin 421.
            const int from = std::max(1, int(std::pow(maxBin, double(b) / Bands)));
            const int to = std::max(from + 1, int(std::pow(maxBin, double(b + 1) / Bands)));
            double strongest = 0.0;
            for (int k = from; k < to && k <= WindowSize / 2; ++k)
                strongest = std::max(strongest, std::hypot(out[k][0], out[k][1]));
            // A full-scale sine under the Hann window peaks at WindowSize / 4.
            const float db = float(20.0 * std::log10(strongest / (WindowSize / 4.0) + 1e-12));
            // This maps -70 dB to 0 and 0 dB to 1, so -35 dB gives 0.5.
            target[size_t(b)] = std::clamp((db - FloorDb) / -FloorDb, 0.0f, 1.0f);
        }
    }
    for (int b = 0; b < Bands; ++b) {
        float &level = m_levels[size_t(b)];
        // Bars rise at once but drop at most 0.08 per update; peaks never sit below their bar and
        // drop 0.02.
        level = std::max(target[size_t(b)], level - BarFall);
        float &peak = m_peaks[size_t(b)];
        peak = std::max(level, peak - PeakFall);
    }
    update();
}

void FrequencyBarsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    const int w = width();
    const int h = height();
    for (int b = 0; b < Bands; ++b) {
        const int x0 = b * w / Bands;
        const int x1 = (b + 1) * w / Bands - 1;
        const int barHeight = int(std::lround(m_levels[size_t(b)] * h));
        if (barHeight > 0)
            painter.fillRect(QRect(x0, h - barHeight, std::max(1, x1 - x0), barHeight), m_bars);
        // The peak's y is inverted so a full peak sits at row 0; a zero peak draws nothing.
        const int peakY = h - 1 - int(std::lround(m_peaks[size_t(b)] * (h - 1)));
        if (m_peaks[size_t(b)] > 0.0f)
            painter.fillRect(QRect(x0, peakY, std::max(1, x1 - x0), 2), m_peakColor);
    }
}

} // namespace hoshi
