#pragma once
// The kana quiz's drill as the review log stores it: never renumber.

#include "app/StudyRecord.h"

#include <vector>

namespace hoshi::speech {

namespace drills {
inline constexpr Drill KanaQuiz{6};
} // namespace drills

inline std::vector<DrillInfo> kanaQuizDrills()
{
    return {{drills::KanaQuiz, QStringLiteral("kana-quiz"), false}};
}

} // namespace hoshi::speech
