#pragma once
// The pause between two readings as a timer interval. A stored pause may be any integer
// (the file can be edited); it is held within 0 s .. one day so the milliseconds always fit.

#include <algorithm>

namespace hoshi {

inline constexpr int MaxPauseSeconds = 24 * 60 * 60;

constexpr int pauseIntervalMs(int seconds)
{
    return std::clamp(seconds, 0, MaxPauseSeconds) * 1000;
}

} // namespace hoshi
