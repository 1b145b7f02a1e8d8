#pragma once
// The FSRS memory model (version 5, its published default parameters): a word's stability
// (days until recall drops to 90 %) and difficulty (1..10) after each graded review, the
// probability of recall after some days and the interval for 90 % retention. Debian ships no
// maintained C++ library of it, so it is written out here as a small plain class; its tests
// replay the reference examples published with the model.

#include <array>

namespace hoshi::stats {

enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

struct MemoryState
{
    double stability = 0;  // days
    double difficulty = 0; // 1..10
};

class Fsrs
{
public:
    using Parameters = std::array<double, 19>;
    static const Parameters DefaultParameters;

    explicit Fsrs(const Parameters &w = DefaultParameters, double desiredRetention = 0.9,
                  int maximumInterval = 36500);

    // The state after the first review of a new item.
    MemoryState first(Grade grade) const;
    // The state after a review `elapsedDays` whole days after the previous one; under one day
    // the short-term (same-day) update applies.
    MemoryState next(const MemoryState &state, int elapsedDays, Grade grade) const;

    // Probability of recall `elapsedDays` after the last review.
    double retrievability(double elapsedDays, double stability) const;
    // Whole days until recall drops to the desired retention (1 .. maximumInterval).
    int interval(double stability) const;

    double initialStability(Grade grade) const;
    double initialDifficulty(Grade grade) const;
    double nextDifficulty(double difficulty, Grade grade) const;
    double shortTermStability(double stability, Grade grade) const;
    double recallStability(double difficulty, double stability, double retrievability, Grade grade) const;
    double forgetStability(double difficulty, double stability, double retrievability) const;

private:
    Parameters m_w;
    double m_retention;
    int m_maximumInterval;
};

} // namespace hoshi::stats
