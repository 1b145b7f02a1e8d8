#pragma once
// The keys of the reading tools in "Config.ini": [Text] of the text reader, [WordMini] of the
// word strip.
#include "app/Settings.h"

// clang-format off
#define HOSHI_TEXT_SETTINGS(X) \
    X(Text, SpeakTimes, Int, "1", "1") \
    X(Text, JGTime, Int, "1", "1") \
    X(Text, Loop, Bool, "0", "0") \
    X(Text, Mute, Bool, "0", "0") \
    X(Text, Lesson, String, "Hoshi第2课", "Hoshi第2课")
// clang-format on

// clang-format off
#define HOSHI_MINI_WORD_SETTINGS(X) \
    X(WordMini, SpeakTimes, Int, "1", "1") \
    X(WordMini, JGTime, Int, "1", "2") \
    X(WordMini, RandomOrder, Bool, "0", "0") \
    X(WordMini, Mute, Bool, "0", "0") \
    X(WordMini, Lesson, String, "Hoshi第1课", "Hoshi第1课")
// clang-format on

namespace hoshi::cfg {

HOSHI_TEXT_SETTINGS(HOSHI_SETTING_DEFINE)
HOSHI_MINI_WORD_SETTINGS(HOSHI_SETTING_DEFINE)

namespace Text {
inline constexpr SettingKey keys[] = {HOSHI_TEXT_SETTINGS(HOSHI_SETTING_ROW)};
} // namespace Text

namespace WordMini {
inline constexpr SettingKey keys[] = {HOSHI_MINI_WORD_SETTINGS(HOSHI_SETTING_ROW)};
} // namespace WordMini

} // namespace hoshi::cfg
