/*
 * Implements the model's formulas over the 19 weights in m_w. next() chooses the same-day, recall
 * or lapse rule for stability, then updates difficulty from the old difficulty. Retrievability and
 * interval share Factor and Decay, so an interval at the desired retention maps back to that
 * retention.
 */
#include "stats/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace hoshi::stats {

namespace {
constexpr double Decay = -0.5;
// Chosen so that the recall probability is 90 % after `stability` days.
const double Factor = std::pow(0.9, 1.0 / Decay) - 1.0;
// A floor on every new stability, which also keeps retrievability from dividing by zero.
constexpr double MinStability = 0.01;

double clampDifficulty(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

// The enum's values 1..4 are the grade numbers the formulas use.
int g(Grade grade)
{
    return int(grade);
}
} // namespace

const Fsrs::Parameters Fsrs::DefaultParameters = {0.40255, 1.18385, 3.173,  15.69105, 7.1949, 0.5345, 1.4604,
                                                  0.0046,  1.54575, 0.1192, 1.01925,  1.9395, 0.11,   0.29605,
                                                  2.2698,  0.2315,  2.9898, 0.51655,  0.6621};

Fsrs::Fsrs(const Parameters &w, double desiredRetention, int maximumInterval)
    : m_w(w), m_retention(desiredRetention), m_maximumInterval(maximumInterval)
{}

double Fsrs::initialStability(Grade grade) const
{
    // Grades 1..4 read weights w[0]..w[3]; for Good this is 3.173 days with the defaults.
    return std::max(m_w[size_t(g(grade) - 1)], MinStability);
}

double Fsrs::initialDifficulty(Grade grade) const
{
    // For Good with the defaults: 7.1949 − e^0.5345 + 1 ≈ 5.49.
    return clampDifficulty(m_w[4] - std::exp(m_w[5] * (g(grade) - 1)) + 1.0);
}

double Fsrs::nextDifficulty(double difficulty, Grade grade) const
{
    const double delta = -m_w[6] * (g(grade) - 3);
    // The step shrinks as difficulty nears 10; Good gives delta 0, so only the mean reversion
    // below moves it.
    const double damped = difficulty + (10.0 - difficulty) * delta / 9.0;
    // Mean reversion towards the difficulty of an item first rated Easy.
    return clampDifficulty(m_w[7] * initialDifficulty(Grade::Easy) + (1.0 - m_w[7]) * damped);
}

double Fsrs::shortTermStability(double stability, Grade grade) const
{
    // With the defaults, Good multiplies stability by e^(0.51655 × 0.6621) ≈ 1.41, and Again by
    // about 0.51.
    return std::max(stability * std::exp(m_w[17] * (g(grade) - 3 + m_w[18])), MinStability);
}

double Fsrs::recallStability(double d, double s, double r, Grade grade) const
{
    // The Hard weight, 0.2315, shrinks the growth term, and the Easy weight, 2.9898, enlarges it.
    // Stability never drops here while r ≤ 1, since the growth term is then non-negative.
    const double hardPenalty = grade == Grade::Hard ? m_w[15] : 1.0;
    const double easyBonus = grade == Grade::Easy ? m_w[16] : 1.0;
    return s
           * (1.0
              + std::exp(m_w[8]) * (11.0 - d) * std::pow(s, -m_w[9]) * (std::exp((1.0 - r) * m_w[10]) - 1.0)
                    * hardPenalty * easyBonus);
}

double Fsrs::forgetStability(double d, double s, double r) const
{
    const double longTerm =
        m_w[11] * std::pow(d, -m_w[12]) * (std::pow(s + 1.0, m_w[13]) - 1.0) * std::exp((1.0 - r) * m_w[14]);
    const double shortTerm = s / std::exp(m_w[17] * m_w[18]);
    // After a lapse, stability is capped at s divided by about 1.41, so forgetting never raises
    // it.
    return std::max(std::min(longTerm, shortTerm), MinStability);
}

double Fsrs::retrievability(double elapsedDays, double stability) const
{
    // Negative elapsed time is treated as zero, which gives a recall probability of 1.
    return std::pow(1.0 + Factor * std::max(0.0, elapsedDays) / stability, Decay);
}

int Fsrs::interval(double stability) const
{
    const double days = stability / Factor * (std::pow(m_retention, 1.0 / Decay) - 1.0);
    // With retention 0.9 the days equal the stability: a stability of 3.173 rounds to 3 days. The
    // result is then clamped to at least 1 day.
    return std::clamp(int(std::lround(days)), 1, m_maximumInterval);
}

MemoryState Fsrs::first(Grade grade) const
{
    return {initialStability(grade), initialDifficulty(grade)};
}

MemoryState Fsrs::next(const MemoryState &state, int elapsedDays, Grade grade) const
{
    MemoryState out;
    // Zero and negative gaps both take the same-day rule.
    if (elapsedDays < 1) {
        out.stability = shortTermStability(state.stability, grade);
    } else {
        const double r = retrievability(elapsedDays, state.stability);
        out.stability = grade == Grade::Again ? forgetStability(state.difficulty, state.stability, r)
                                              : recallStability(state.difficulty, state.stability, r, grade);
    }
    out.difficulty = nextDifficulty(state.difficulty, grade);
    return out;
}

} // namespace hoshi::stats
