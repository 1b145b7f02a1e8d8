#include "words/FirstMemoSettings.h"

#include "app/Globals.h"
#include "app/SettingsFile.h"

namespace hoshi::words::firstmemo {

namespace {

const QString CJ = QStringLiteral("WordCJ");

QString hintKey(StudyMode drill)
{
    return drill == StudyMode::WordByWord ? QStringLiteral("ZC_Learn_Mode") : QStringLiteral("PX_Learn_Mode");
}

} // namespace

int speakTimes()
{
    return settings().ReadInteger(CJ, QStringLiteral("SpeakTimes"), 1);
}

void writeSpeakTimes(const QString &text)
{
    settings().WriteString(CJ, QStringLiteral("SpeakTimes"), text);
}

int pauseSeconds()
{
    return settings().ReadInteger(CJ, QStringLiteral("JGTime"), 1);
}

void writePauseSeconds(const QString &text)
{
    settings().WriteString(CJ, QStringLiteral("JGTime"), text);
}

bool mute()
{
    return settings().ReadBool(CJ, QStringLiteral("Mute"), false);
}

void writeMute(bool on)
{
    settings().WriteBool(CJ, QStringLiteral("Mute"), on);
}

bool randomOrder()
{
    return settings().ReadBool(CJ, QStringLiteral("RandomOrder"), false);
}

void writeRandomOrder(bool on)
{
    settings().WriteBool(CJ, QStringLiteral("RandomOrder"), on);
}

int tempo()
{
    return settings().ReadInteger(QStringLiteral("System"), QStringLiteral("Tempo"), 0);
}

void writeTempo(int percent)
{
    settings().WriteInteger(QStringLiteral("System"), QStringLiteral("Tempo"), percent);
}

QString lesson()
{
    return settings().ReadString(CJ, QStringLiteral("Lesson"), QStringLiteral("Hoshi第1课"));
}

void writeLesson(const QString &lesson)
{
    settings().WriteString(CJ, QStringLiteral("Lesson"), lesson);
}

bool showNeighbours()
{
    return settings().ReadBool(CJ, QStringLiteral("GD_YX_WX_Disp"), true);
}

bool modeLearnt(StudyMode mode)
{
    return settings().ReadInteger(CJ, QStringLiteral("Learn_%1").arg(int(mode)), 0) != 0;
}

HintLevel hintLevel(StudyMode drill)
{
    return hintLevelFromSetting(settings().ReadInteger(CJ, hintKey(drill), 1));
}

void writeHintLevel(StudyMode drill, HintLevel level)
{
    settings().WriteInteger(CJ, hintKey(drill), int(level));
}

void writeBrowseEntered()
{
    settings().WriteInteger(CJ, QStringLiteral("UnfinishedWZ"), 1);
}

} // namespace hoshi::words::firstmemo
