/*
 * Computes chart axis scales by trying ever larger steps in the order 1, 2, 5, and rounds seconds
 * to minutes.
 */
#include "stats/ValueScale.h"

#include <algorithm>

namespace hoshi::stats {

ValueScale valueScale(int max, int maxTicks)
{
    max = std::max(max, 1);
    maxTicks = std::max(maxTicks, 2);
    for (long long magnitude = 1;; magnitude *= 10) {
        for (const int factor : {1, 2, 5}) {
            const long long step = factor * magnitude;
            // With max 7 and six ticks, step 1 needs 8 ticks, so step 2 gives a top of 8 with 5
            // ticks.
            const long long top = (max + step - 1) / step * step;
            if (top / step + 1 <= maxTicks)
                return {int(top), int(step)};
        }
    }
}

int wholeMinutes(int seconds)
{
    return (std::max(seconds, 0) + 30) / 60;
}

} // namespace hoshi::stats
