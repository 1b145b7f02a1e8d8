#pragma once
#include <cmath>

namespace hoshi {

// Rounds to the nearest integer with halves going to the even neighbour, as the layout
// rules' "round" does (so 48.5 gives 48 and 49.5 gives 50).
inline int roundHalfEven(double value)
{
    return int(std::nearbyint(value));
}

} // namespace hoshi
