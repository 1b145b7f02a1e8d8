#pragma once
// The words' drills as the review log stores them: never renumber.

#include "app/StudyRecord.h"

#include <vector>

namespace hoshi::words {

namespace drills {
inline constexpr Drill WordByWord{1};
inline constexpr Drill Spelling{2};
inline constexpr Drill Recall{3};
inline constexpr Drill ListenChoose{4};
inline constexpr Drill Dictation{5};
} // namespace drills

// The drills of the first-memorisation frame and of the review frame.
inline std::vector<DrillInfo> firstMemoDrills()
{
    return {{drills::WordByWord, QStringLiteral("word-by-word")},
            {drills::Spelling, QStringLiteral("spelling")}};
}

inline std::vector<DrillInfo> reviewDrills()
{
    return {{drills::Recall, QStringLiteral("recall")},
            {drills::ListenChoose, QStringLiteral("listen-and-choose")},
            {drills::Dictation, QStringLiteral("dictation")}};
}

} // namespace hoshi::words
