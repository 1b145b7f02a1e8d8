#pragma once
// The keys of the words' tools in "Config.ini": [WordCJ] of the first memorisation, [WordFX]
// of the review.
#include "app/Settings.h"

#include <array>

// clang-format off
#define HOSHI_FIRST_MEMO_SETTINGS(X) \
    X(WordCJ, SpeakTimes, Int, "1", "1") \
    X(WordCJ, JGTime, Int, "1", "1") \
    X(WordCJ, RandomOrder, Bool, "0", "0") \
    X(WordCJ, Mute, Bool, "0", "0") \
    X(WordCJ, Lesson, String, "Hoshi第1课", "Hoshi第1课") \
    X(WordCJ, FinishProgress, Int, "0", "0") \
    X(WordCJ, UnfinishedWZ, Int, "1", "1") \
    X(WordCJ, RecordWZ, Int, "0", nullptr) \
    X(WordCJ, ResidualRecordCount, Int, "0", nullptr) \
    X(WordCJ, Learn_1, Int, "0", "0") \
    X(WordCJ, Learn_2, Int, "0", "0") \
    X(WordCJ, Learn_3, Int, "0", "0") \
    X(WordCJ, Learn_4, Int, "0", "0") \
    X(WordCJ, GD_YX_WX_Disp, Bool, "1", "1") \
    X(WordCJ, ZC_Learn_Mode, Int, "1", "1") \
    X(WordCJ, PX_Learn_Mode, Int, "1", "1")
// clang-format on

// clang-format off
#define HOSHI_REVIEW_SETTINGS(X) \
    X(WordFX, SpeakTimes, Int, "1", "1") \
    X(WordFX, JGTime, Int, "1", "1") \
    X(WordFX, RandomOrder, Bool, "0", "0") \
    X(WordFX, Mute, Bool, "0", "0") \
    X(WordFX, Lesson, String, "Hoshi第1课", "Hoshi第1课") \
    X(WordFX, FinishProgress, Int, "0", "0") \
    X(WordFX, UnfinishedWZ, Int, "1", "1") \
    X(WordFX, ResidualRecordCount, Int, "0", nullptr) \
    X(WordFX, Learn_1, Int, "0", "0") \
    X(WordFX, Learn_2, Int, "0", "0") \
    X(WordFX, Learn_3, Int, "0", "0") \
    X(WordFX, TXie_Learn_Mode, Int, "1", "0")
// clang-format on

namespace hoshi::cfg {

HOSHI_FIRST_MEMO_SETTINGS(HOSHI_SETTING_DEFINE)
HOSHI_REVIEW_SETTINGS(HOSHI_SETTING_DEFINE)

namespace WordCJ {
inline constexpr SettingKey keys[] = {HOSHI_FIRST_MEMO_SETTINGS(HOSHI_SETTING_ROW)};
} // namespace WordCJ

namespace WordFX {
inline constexpr SettingKey keys[] = {HOSHI_REVIEW_SETTINGS(HOSHI_SETTING_ROW)};
} // namespace WordFX

namespace WordCJ {
inline constexpr std::array<IntSetting, 4> LearnKeys{Learn_1, Learn_2, Learn_3, Learn_4};
// Learn_n: non-zero marks mode n (1..4) as learnt.
inline const IntSetting &Learn(int mode)
{
    Q_ASSERT(mode >= 1 && mode <= int(LearnKeys.size()));
    return LearnKeys[qBound(1, mode, int(LearnKeys.size())) - 1];
}
} // namespace WordCJ

namespace WordFX {
inline constexpr std::array<IntSetting, 3> LearnKeys{Learn_1, Learn_2, Learn_3};
// Learn_n: non-zero marks mode n (1..3) as learnt.
inline const IntSetting &Learn(int mode)
{
    Q_ASSERT(mode >= 1 && mode <= int(LearnKeys.size()));
    return LearnKeys[qBound(1, mode, int(LearnKeys.size())) - 1];
}
} // namespace WordFX

} // namespace hoshi::cfg
