#pragma once
// Every key of "Config.ini": the shell's and each tool's, in the order the program's restore
// step writes them, for tests of the settings file that run without the tools.
#include "app/Settings.h"
#include "export/SettingKeys.h"
#include "game/SettingKeys.h"
#include "reading/SettingKeys.h"
#include "speech/SettingKeys.h"
#include "words/SettingKeys.h"

#include <vector>

#define HOSHI_ALL_SETTINGS(X)                                                                                \
    HOSHI_SHELL_SETTINGS(X)                                                                                  \
    HOSHI_FIRST_MEMO_SETTINGS(X)                                                                             \
    HOSHI_REVIEW_SETTINGS(X)                                                                                 \
    HOSHI_KANA_SETTINGS(X)                                                                                   \
    HOSHI_REPEAT_AFTER_SETTINGS(X)                                                                           \
    HOSHI_TEXT_SETTINGS(X)                                                                                   \
    HOSHI_MINI_WORD_SETTINGS(X)                                                                              \
    HOSHI_GAME_SETTINGS(X)                                                                                   \
    HOSHI_EXPORT_SETTINGS(X)

inline std::vector<hoshi::cfg::SettingKey> allSettingKeys()
{
    return {HOSHI_ALL_SETTINGS(HOSHI_SETTING_ROW)};
}
