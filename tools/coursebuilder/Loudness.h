#pragma once
// Loudness of a clip as the RMS level of its sounding part: the signal is cut into 20 ms blocks,
// blocks more than 30 dB below the loudest block (pauses, breath, fades) are left out, and the
// mean power of the rest is given in dB relative to full scale (a full-scale sine is -3 dB).
// Recordings and feedback sounds are levelled to one target with it.

#include <vector>

namespace hoshi::course {

constexpr double SpeechLevelDb = -20.0; // target of every recording and feedback sound

// -inf for silence.
double activeRmsDb(const std::vector<float> &samples, int rate);

// Scales the samples so that activeRmsDb() is `targetDb`, lowering the gain instead where the
// peak would pass `peakCeiling`; returns the gain applied.
double levelTo(std::vector<float> &samples, int rate, double targetDb, double peakCeiling = 0.98);

} // namespace hoshi::course
