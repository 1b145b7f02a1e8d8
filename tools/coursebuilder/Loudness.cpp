/*
 * Measures a clip's loudness by gated mean power and levels samples in place with it: levelTo
 * reads the level from activeRmsDb, then applies one gain to every sample, capped so that the peak
 * stays under the ceiling.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace hoshi::course {

double activeRmsDb(const std::vector<float> &samples, int rate)
{
    // A block is a fiftieth of a second, e.g. 960 samples at 48000 Hz; the floor of 1 covers rates
    // below 50, and a short final block is averaged over its own length.
    const size_t block = std::max<size_t>(1, size_t(rate) / 50);
    std::vector<double> powers;
    for (size_t start = 0; start < samples.size(); start += block) {
        const size_t end = std::min(samples.size(), start + block);
        double sum = 0;
        for (size_t i = start; i < end; ++i)
            sum += double(samples[i]) * samples[i];
        powers.push_back(sum / double(end - start));
    }
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    if (loudest <= 0)
        return -std::numeric_limits<double>::infinity();
    // 1e-3 in power is -30 dB.
    const double gate = loudest * 1e-3; // -30 dB
    double sum = 0;
    int counted = 0;
    for (double p : powers)
        if (p >= gate) {
            sum += p;
            ++counted;
        }
    // At least the loudest block passes its own gate, so counted is never zero here.
    return 10.0 * std::log10(sum / counted);
}

double levelTo(std::vector<float> &samples, int rate, double targetDb, double peakCeiling)
{
    const double level = activeRmsDb(samples, rate);
    // Silence is left untouched with gain 1; a finite level means some sample is nonzero, so the
    // peak division below cannot divide by zero.
    if (!std::isfinite(level))
        return 1.0;
    float peak = 0;
    for (float v : samples)
        peak = std::max(peak, std::fabs(v));
    // E.g. level -26 dB and target -20 dB give 10^(6/20) ≈ 2.0, but a peak of 0.7 caps the gain at
    // 0.98 / 0.7 = 1.4.
    const double gain = std::min(std::pow(10.0, (targetDb - level) / 20.0), peakCeiling / peak);
    for (float &v : samples)
        v = float(v * gain);
    return gain;
}

} // namespace hoshi::course
