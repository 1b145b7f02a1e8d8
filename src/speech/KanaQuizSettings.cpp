#include "speech/KanaQuizSettings.h"

#include "app/Globals.h"
#include "app/SettingsFile.h"

#include <QString>

namespace hoshi::speech::quizsettings {

namespace {

const QString Section = QStringLiteral("WSYExercise");

QString prefix(QuizMode mode)
{
    return mode == QuizMode::Choose ? QStringLiteral("LX_") : QStringLiteral("PX_");
}

QString keyOf(QuizOption option)
{
    switch (option) {
    case QuizOption::Random:
        return QStringLiteral("Random");
    case QuizOption::SoundPrompt:
        return QStringLiteral("SoundPrompt");
    case QuizOption::ScriptPrompt:
        return QStringLiteral("JiaMingPrompt");
    case QuizOption::RomanPrompt:
        return QStringLiteral("RomanPrompt");
    case QuizOption::RightPrompt:
        break;
    }
    return QStringLiteral("RightPrompt");
}

} // namespace

QuizMode mode()
{
    return settings().ReadInteger(Section, QStringLiteral("LXMode"), 0) == 1 ? QuizMode::Write
                                                                             : QuizMode::Choose;
}

bool katakana()
{
    return settings().ReadInteger(Section, QStringLiteral("JMMode"), 0) == 1;
}

int contentIndex(QuizMode mode)
{
    return settings().ReadInteger(Section, prefix(mode) + QStringLiteral("ContentIndex"), 0);
}

void writeContentIndex(QuizMode mode, int index)
{
    settings().WriteInteger(Section, prefix(mode) + QStringLiteral("ContentIndex"), index);
}

QuizOptions options(QuizMode mode)
{
    auto read = [mode](QuizOption o) { return settings().ReadBool(Section, prefix(mode) + keyOf(o), true); };
    return {read(QuizOption::Random), read(QuizOption::SoundPrompt), read(QuizOption::ScriptPrompt),
            read(QuizOption::RomanPrompt), read(QuizOption::RightPrompt)};
}

void writeOption(QuizMode mode, QuizOption option, bool value)
{
    settings().WriteBool(Section, prefix(mode) + keyOf(option), value);
}

} // namespace hoshi::speech::quizsettings
