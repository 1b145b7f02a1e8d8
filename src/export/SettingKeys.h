#pragma once
// The keys of the MP3 export in "Config.ini" ([MP3Out]; its output folder is the settings
// dialog's, cfg::MP3Out::OutPath).
#include "app/Settings.h"

// clang-format off
#define HOSHI_EXPORT_SETTINGS(X) \
    X(MP3Out, SpeakTimes, Int, "1", "1") \
    X(MP3Out, JGTime, Int, "1", "2")
// clang-format on

namespace hoshi::cfg {

HOSHI_EXPORT_SETTINGS(HOSHI_SETTING_DEFINE)

namespace MP3Out {
inline constexpr SettingKey keys[] = {HOSHI_EXPORT_SETTINGS(HOSHI_SETTING_ROW)};
} // namespace MP3Out

} // namespace hoshi::cfg
