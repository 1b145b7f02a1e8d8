#pragma once
// The keys of the speech tools in "Config.ini": [WSYExercise] of the kana chart and quiz,
// [VoiceRepeat] of repeat-after. The kana quiz's "pX_" keys are spelt as restore writes them;
// names compare without case, so they are the same keys as "PX_...".
#include "app/Settings.h"

// clang-format off
#define HOSHI_KANA_SETTINGS(X) \
    X(WSYExercise, LXMode, Int, "0", "0") \
    X(WSYExercise, JMMode, Int, "0", "0") \
    X(WSYExercise, LX_ContentIndex, Int, "0", "0") \
    X(WSYExercise, LX_Random, Bool, "1", "0") \
    X(WSYExercise, LX_SoundPrompt, Bool, "1", "1") \
    X(WSYExercise, LX_JiaMingPrompt, Bool, "1", "1") \
    X(WSYExercise, LX_RomanPrompt, Bool, "1", "1") \
    X(WSYExercise, LX_RightPrompt, Bool, "1", "1") \
    X(WSYExercise, pX_ContentIndex, Int, "0", "0") \
    X(WSYExercise, pX_Random, Bool, "1", "0") \
    X(WSYExercise, pX_SoundPrompt, Bool, "1", "0") \
    X(WSYExercise, pX_JiaMingPrompt, Bool, "1", "0") \
    X(WSYExercise, pX_RomanPrompt, Bool, "1", "0") \
    X(WSYExercise, pX_RightPrompt, Bool, "1", "0")
// clang-format on

// clang-format off
#define HOSHI_REPEAT_AFTER_SETTINGS(X) \
    X(VoiceRepeat, RandomOrder, Bool, "0", "0") \
    X(VoiceRepeat, LearnContent, Int, "0", "0") \
    X(VoiceRepeat, Lesson, String, "Hoshi第1课", "Hoshi第1课") \
    X(VoiceRepeat, D_Lesson, String, "Hoshi第1课", nullptr) \
    X(VoiceRepeat, K_Lesson, String, "Hoshi第2课", nullptr)
// clang-format on

namespace hoshi::cfg {

HOSHI_KANA_SETTINGS(HOSHI_SETTING_DEFINE)
HOSHI_REPEAT_AFTER_SETTINGS(HOSHI_SETTING_DEFINE)

namespace WSYExercise {
inline constexpr SettingKey keys[] = {HOSHI_KANA_SETTINGS(HOSHI_SETTING_ROW)};
} // namespace WSYExercise

namespace VoiceRepeat {
inline constexpr SettingKey keys[] = {HOSHI_REPEAT_AFTER_SETTINGS(HOSHI_SETTING_ROW)};
} // namespace VoiceRepeat

namespace VoiceRepeat {
// The lesson last chosen from a lesson catalogue ("D_Lesson" words, "K_Lesson" texts); the
// key bears the catalogue's name. Null for any other name.
inline const StringSetting *lessonOfCatalogue(QStringView catalogue)
{
    for (const StringSetting *s : {&D_Lesson, &K_Lesson}) {
        if (catalogue.compare(QLatin1String(s->key().key), Qt::CaseInsensitive) == 0)
            return s;
    }
    return nullptr;
}
} // namespace VoiceRepeat

} // namespace hoshi::cfg
