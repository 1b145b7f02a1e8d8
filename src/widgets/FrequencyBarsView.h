#pragma once
#include <QColor>
#include <QWidget>
#include <vector>

namespace hoshi {

class SoundRecorder;

// Bars of the input's spectrum (FFT of the latest 1024 samples) with falling peak marks.
// It fills its parent widget and follows its size.
class FrequencyBarsView : public QWidget
{
public:
    static constexpr int WindowSize = 1024;
    static constexpr int Bands = 32;

    FrequencyBarsView(QWidget *panel, QColor background, QColor bars, QColor peaks);
    ~FrequencyBarsView() override;

    // Shows the live input of `recorder` (the view may outlive or die before it).
    void follow(SoundRecorder *recorder);
    // The latest samples (at most WindowSize are used); an empty vector lets the bars fall.
    void setSamples(const std::vector<float> &latest);
    const std::vector<float> &levels() const { return m_levels; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QColor m_background;
    QColor m_bars;
    QColor m_peakColor;
    std::vector<float> m_levels; // 0..1 per band
    std::vector<float> m_peaks;
    double *m_in = nullptr;
    void *m_out = nullptr; // fftw_complex[WindowSize / 2 + 1]
    void *m_plan = nullptr;
    std::vector<double> m_window;
};

} // namespace hoshi
