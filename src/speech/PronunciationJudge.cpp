#include "speech/PronunciationJudge.h"

#include "audio/AudioClip.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <fftw3.h>
#include <limits>
#include <numeric>

namespace hoshi::speech {

namespace {

constexpr int FrameLength = 400; // 25 ms at 16 kHz
constexpr int Hop = 160;         // 10 ms
constexpr int FftSize = 512;
constexpr int MelBands = 26;
constexpr double TrimBelowDb = 35.0; // frames this far under the loudest frame are silence
constexpr double SilentRms = 0.003;  // a sound whose loudest frame stays under this is silence
constexpr double BandRangeDb = 50.0; // dynamic range of the log mel energies
constexpr int MinimumFrames = 5;
constexpr int EdgeFrames = 2; // 50 ms of sound at least
constexpr double Pi = 3.14159265358979323846;

double hzToMel(double hz)
{
    return 2595.0 * std::log10(1.0 + hz / 700.0);
}

double melToHz(double mel)
{
    return 700.0 * (std::pow(10.0, mel / 2595.0) - 1.0);
}

// Triangular mel filters over the FFT bins, 0 … 8000 Hz.
const std::vector<std::vector<double>> &melFilters()
{
    static const std::vector<std::vector<double>> filters = [] {
        std::vector<std::vector<double>> f(MelBands, std::vector<double>(FftSize / 2 + 1, 0.0));
        const double top = hzToMel(PronunciationJudge::FeatureRate / 2.0);
        std::array<double, MelBands + 2> edges{};
        for (int i = 0; i < MelBands + 2; ++i)
            edges[size_t(i)] = melToHz(top * i / (MelBands + 1)) * FftSize / PronunciationJudge::FeatureRate;
        for (int b = 0; b < MelBands; ++b)
            for (int k = 0; k <= FftSize / 2; ++k) {
                const double lo = edges[size_t(b)], mid = edges[size_t(b + 1)], hi = edges[size_t(b + 2)];
                if (k > lo && k <= mid)
                    f[size_t(b)][size_t(k)] = (k - lo) / (mid - lo);
                else if (k > mid && k < hi)
                    f[size_t(b)][size_t(k)] = (hi - k) / (hi - mid);
            }
        return f;
    }();
    return filters;
}

// Owns an FFTW real-to-complex plan and its buffers.
class Fft
{
public:
    Fft()
    {
        m_in = fftw_alloc_real(FftSize);
        m_out = fftw_alloc_complex(FftSize / 2 + 1);
        m_plan = fftw_plan_dft_r2c_1d(FftSize, m_in, m_out, FFTW_ESTIMATE);
    }
    ~Fft()
    {
        fftw_destroy_plan(m_plan);
        fftw_free(m_in);
        fftw_free(m_out);
    }
    Fft(const Fft &) = delete;
    Fft &operator=(const Fft &) = delete;
    double *input() { return m_in; }
    // Power spectrum of the input.
    void power(std::vector<double> &out)
    {
        fftw_execute(m_plan);
        out.resize(FftSize / 2 + 1);
        for (int k = 0; k <= FftSize / 2; ++k)
            out[size_t(k)] = m_out[k][0] * m_out[k][0] + m_out[k][1] * m_out[k][1];
    }

private:
    double *m_in = nullptr;
    fftw_complex *m_out = nullptr;
    fftw_plan m_plan = nullptr;
};

double rms(const float *s, int n)
{
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return n > 0 ? std::sqrt(sum / n) : 0.0;
}

} // namespace

int PronunciationJudge::scoreOfMargin(double margin)
{
    // Half marks where the intended kana and the nearest other one are equally near; the
    // margin for "很好" scores 60; twice or more of it scores in the 70s up to 100.
    const double m = std::clamp(margin, -1.0, 1.0);
    const double s = m >= 0 ? 50.0 + 10.0 * std::min(m / GoodMargin, 1.0)
                                  + 40.0 * std::max(0.0, m - GoodMargin) / (1.0 - GoodMargin)
                            : 50.0 * (1.0 + m);
    return std::clamp(int(std::lround(s)), 0, 100);
}

QString PronunciationJudge::Verdict::text() const
{
    switch (kind) {
    case Kind::Good:
        return QStringLiteral("很好");
    case Kind::SoundsLike:
        return QStringLiteral("听起来像「%1」").arg(nearest);
    case Kind::PracticeMore:
        break;
    }
    return QStringLiteral("再练习");
}

PronunciationJudge::Features PronunciationJudge::features(const std::vector<float> &mono, int rate)
{
    if (mono.empty() || rate <= 0)
        return {};
    AudioClip clip{rate, 1, mono};
    const std::vector<float> s = rate == FeatureRate ? mono : convertClip(clip, FeatureRate, 1).samples;
    if (int(s.size()) < FrameLength)
        return {};

    // Trim silence by frame loudness.
    const int frames = 1 + (int(s.size()) - FrameLength) / Hop;
    std::vector<double> level(static_cast<size_t>(frames));
    for (int f = 0; f < frames; ++f)
        level[size_t(f)] = rms(s.data() + f * Hop, FrameLength);
    const double loudest = *std::max_element(level.begin(), level.end());
    if (loudest < SilentRms)
        return {};
    const double floor = loudest * std::pow(10.0, -TrimBelowDb / 20.0);
    int first = 0, last = frames - 1;
    while (first < last && level[size_t(first)] < floor)
        ++first;
    while (last > first && level[size_t(last)] < floor)
        --last;
    if (last - first + 1 < MinimumFrames)
        return {};
    // Frames that straddle the start or the end hold part silence, part sound; a clip cut
    // right at its first sample has none: leave them out on both sides.
    if (last - first + 1 >= MinimumFrames + 2 * EdgeFrames) {
        first += EdgeFrames;
        last -= EdgeFrames;
    }

    // Mel band energies of every frame.
    Fft fft;
    std::vector<double> spectrum;
    const auto &filters = melFilters();
    std::vector<std::array<double, MelBands>> bands;
    double loudestBand = 0.0;
    for (int f = first; f <= last; ++f) {
        double *in = fft.input();
        const float *x = s.data() + f * Hop;
        for (int i = 0; i < FftSize; ++i) {
            if (i >= FrameLength) {
                in[i] = 0.0;
                continue;
            }
            const double pre = x[i] - 0.97 * (i > 0 ? x[i - 1] : x[i]);
            in[i] = pre * (0.54 - 0.46 * std::cos(2.0 * Pi * i / (FrameLength - 1)));
        }
        fft.power(spectrum);
        std::array<double, MelBands> e{};
        for (int b = 0; b < MelBands; ++b) {
            e[size_t(b)] =
                std::inner_product(spectrum.begin(), spectrum.end(), filters[size_t(b)].begin(), 0.0);
            loudestBand = std::max(loudestBand, e[size_t(b)]);
        }
        bands.push_back(e);
    }

    // Log energies with a floor BandRangeDb under the loudest band (so near-silent bands
    // of a frame do not dominate), then c1..c12 of their cosine transform.
    const double bandFloor = std::max(loudestBand * std::pow(10.0, -BandRangeDb / 10.0), 1e-12);
    std::vector<std::array<double, Coefficients>> cepstra;
    for (const auto &e : bands) {
        std::array<double, MelBands> logMel{};
        for (int b = 0; b < MelBands; ++b)
            logMel[size_t(b)] = std::log(e[size_t(b)] + bandFloor);
        std::array<double, Coefficients> c{};
        for (int n = 1; n <= Coefficients; ++n) {
            double sum = 0.0;
            for (int b = 0; b < MelBands; ++b)
                sum += logMel[size_t(b)] * std::cos(Pi * n * (b + 0.5) / MelBands);
            c[size_t(n - 1)] = sum;
        }
        cepstra.push_back(c);
    }

    // Deltas over ±2 frames. No mean normalisation: a kana is mostly one vowel, whose
    // spectrum is the mean itself; subtracting it would erase what tells あ from お.
    const int n = int(cepstra.size());
    Features out(static_cast<size_t>(n));
    for (int t = 0; t < n; ++t) {
        for (int k = 0; k < Coefficients; ++k) {
            double num = 0.0;
            for (int d = 1; d <= 2; ++d) {
                const auto &next = cepstra[size_t(std::min(n - 1, t + d))];
                const auto &prev = cepstra[size_t(std::max(0, t - d))];
                num += d * (next[size_t(k)] - prev[size_t(k)]);
            }
            out[size_t(t)][size_t(k)] = float(cepstra[size_t(t)][size_t(k)]);
            out[size_t(t)][size_t(Coefficients + k)] = float(num / 10.0);
        }
    }
    return out;
}

double PronunciationJudge::distance(const Features &a, const Features &b)
{
    if (a.empty() || b.empty())
        return std::numeric_limits<double>::max();
    const size_t n = a.size(), m = b.size();
    auto local = [&](size_t i, size_t j) {
        double sum = 0.0;
        for (size_t k = 0; k < a[i].size(); ++k) {
            const double d = double(a[i][k]) - b[j][k];
            sum += d * d;
        }
        return std::sqrt(sum);
    };
    // Symmetric steps; a diagonal step weighs twice, so every path weighs n + m.
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> prev(m, inf), cur(m, inf);
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < m; ++j) {
            const double d = local(i, j);
            if (i == 0 && j == 0) {
                cur[j] = 2 * d;
                continue;
            }
            double best = inf;
            if (i > 0)
                best = std::min(best, prev[j] + d);
            if (j > 0)
                best = std::min(best, cur[j - 1] + d);
            if (i > 0 && j > 0)
                best = std::min(best, prev[j - 1] + 2 * d);
            cur[j] = best;
        }
        std::swap(prev, cur);
    }
    return prev[m - 1] / double(n + m);
}

void PronunciationJudge::addModel(const QString &name, const QString &sound, const std::vector<float> &mono,
                                  int rate)
{
    addModelFeatures(name, sound, features(mono, rate));
}

void PronunciationJudge::addModelFeatures(const QString &name, const QString &sound, Features f)
{
    m_models.push_back({name, sound, std::move(f)});
}

bool PronunciationJudge::hasModel(const QString &name) const
{
    return std::any_of(m_models.begin(), m_models.end(), [&](const Model &m) { return m.name == name; });
}

PronunciationJudge::Verdict PronunciationJudge::judge(const QString &target, const std::vector<float> &mono,
                                                      int rate) const
{
    return judgeFeatures(target, features(mono, rate));
}

QStringList PronunciationJudge::ranking(const Features &recording) const
{
    std::vector<std::pair<double, QString>> d;
    for (const Model &m : m_models)
        if (!m.features.empty())
            d.emplace_back(distance(recording, m.features), m.name);
    std::stable_sort(d.begin(), d.end(), [](const auto &x, const auto &y) { return x.first < y.first; });
    QStringList names;
    for (const auto &p : d)
        names << p.second;
    return names;
}

PronunciationJudge::Comparison PronunciationJudge::compare(const QString &target,
                                                           const Features &recording) const
{
    Comparison c;
    if (recording.empty())
        return c;
    QString targetSound;
    for (const Model &m : m_models)
        if (m.name == target)
            targetSound = m.sound;
    for (const Model &m : m_models) {
        if (m.features.empty())
            continue;
        const double d = distance(recording, m.features);
        if (m.name == target || (!targetSound.isEmpty() && m.sound == targetSound))
            c.own = std::min(c.own, d);
        else if (d < c.other) {
            c.other = d;
            c.otherName = m.name;
        }
    }
    return c;
}

PronunciationJudge::Verdict PronunciationJudge::judgeFeatures(const QString &target,
                                                              const Features &recording) const
{
    Verdict v;
    const Comparison c = compare(target, recording);
    if (!c.valid())
        return v; // silence, or no model of the target
    if (c.otherName.isEmpty()) {
        // No other kana to compare with: the model alone cannot tell a wrong sound.
        v.nearest = target;
        return v;
    }
    const double margin = c.margin();
    v.score = scoreOfMargin(margin);
    if (margin < 0) {
        v.kind = Verdict::Kind::SoundsLike;
        v.nearest = c.otherName;
        return v;
    }
    v.nearest = target;
    v.kind = margin >= GoodMargin ? Verdict::Kind::Good : Verdict::Kind::PracticeMore;
    return v;
}

} // namespace hoshi::speech
