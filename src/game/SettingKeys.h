#pragma once
// The keys of the word game in "Config.ini" ([Game01]).
#include "app/Settings.h"

// clang-format off
#define HOSHI_GAME_SETTINGS(X) \
    X(Game01, Lesson, String, "Hoshi第1课", nullptr) \
    X(Game01, SpeakForeignlanguage, Bool, "1", nullptr) \
    X(Game01, ICOTS, Bool, "1", nullptr) \
    X(Game01, SoundTS, Bool, "1", nullptr) \
    X(Game01, RandomOrder, Bool, "1", nullptr) \
    X(Game01, GameTime, Int, "60", nullptr) \
    X(Game01, UnitName, String, "", nullptr)
// clang-format on

namespace hoshi::cfg {

HOSHI_GAME_SETTINGS(HOSHI_SETTING_DEFINE)

namespace Game01 {
inline constexpr SettingKey keys[] = {HOSHI_GAME_SETTINGS(HOSHI_SETTING_ROW)};
} // namespace Game01

} // namespace hoshi::cfg
