/*
 * Maps the kana quiz's mode and options onto settings of the WSYExercise section. Each function
 * first picks the key for the given quiz mode (Choose takes the LX_ keys, Write the pX_ keys) and
 * then reads or writes through that key. Reads take the stored value at call time, so the next
 * read sees a change from writeOption.
 */
#include "speech/KanaQuizSettings.h"

#include "app/Settings.h"
#include "speech/SettingKeys.h"

namespace hoshi::speech::quizsettings {

namespace {

namespace W = cfg::WSYExercise;

const cfg::IntSetting &contentKey(QuizMode mode)
{
    return mode == QuizMode::Choose ? W::LX_ContentIndex : W::pX_ContentIndex;
}

const cfg::BoolSetting &optionKey(QuizMode mode, QuizOption option)
{
    const bool choose = mode == QuizMode::Choose;
    switch (option) {
    case QuizOption::Random:
        return choose ? W::LX_Random : W::pX_Random;
    case QuizOption::SoundPrompt:
        return choose ? W::LX_SoundPrompt : W::pX_SoundPrompt;
    case QuizOption::ScriptPrompt:
        return choose ? W::LX_JiaMingPrompt : W::pX_JiaMingPrompt;
    case QuizOption::RomanPrompt:
        return choose ? W::LX_RomanPrompt : W::pX_RomanPrompt;
    case QuizOption::RightPrompt:
        // RightPrompt leaves the switch and uses the return below, as does any value outside the
        // enum.
        break;
    }
    return choose ? W::LX_RightPrompt : W::pX_RightPrompt;
}

} // namespace

QuizMode mode()
{
    // Any stored value other than 1, including 0 and out-of-range values, gives Choose.
    return W::LXMode.read() == 1 ? QuizMode::Write : QuizMode::Choose;
}

bool katakana()
{
    return W::JMMode.read() == 1;
}

int contentIndex(QuizMode mode)
{
    return contentKey(mode).read();
}

QuizOptions options(QuizMode mode)
{
    // The braces fill QuizOptions by position, so these reads must keep the order of its fields.
    auto read = [mode](QuizOption o) { return optionKey(mode, o).read(); };
    return {read(QuizOption::Random), read(QuizOption::SoundPrompt), read(QuizOption::ScriptPrompt),
            read(QuizOption::RomanPrompt), read(QuizOption::RightPrompt)};
}

void writeOption(QuizMode mode, QuizOption option, bool value)
{
    optionKey(mode, option).write(value);
}

} // namespace hoshi::speech::quizsettings
