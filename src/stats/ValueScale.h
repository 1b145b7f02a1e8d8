#pragma once
// Scales of the statistics charts' count axes: from 0 to a top that is a whole number of whole
// steps (1, 2, 5 × 10^n), so that every tick reads as a whole number however small the counts.

namespace hoshi::stats {

struct ValueScale
{
    int top = 1;
    int step = 1;
    int tickCount() const { return top / step + 1; }
};

// The smallest step of 1, 2, 5, 10, 20, 50, ... that covers 0..`max` in at most `maxTicks` ticks.
ValueScale valueScale(int max, int maxTicks = 6);

// Seconds as whole minutes, rounded to the nearest.
int wholeMinutes(int seconds);

} // namespace hoshi::stats
