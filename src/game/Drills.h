#pragma once
// The word game's drill as the review log stores it: never renumber.

#include "app/StudyRecord.h"

#include <vector>

namespace hoshi::game {

namespace drills {
inline constexpr Drill Match{7};
} // namespace drills

inline std::vector<DrillInfo> gameDrills()
{
    return {{drills::Match, QStringLiteral("game")}};
}

} // namespace hoshi::game
