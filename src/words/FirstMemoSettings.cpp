/*
 * Thin read and write wrappers over the cfg setting objects, one pair per option, with no caching:
 * each call goes to the setting itself. Speak times and pause arrive as spin-box text and are
 * stored through QString::toInt, so text that is not a number stores 0.
 */
#include "words/FirstMemoSettings.h"

#include "app/Settings.h"
#include "words/SettingKeys.h"

namespace hoshi::words::firstmemo {

namespace {

// WordByWord reads and writes ZC_Learn_Mode; every other mode, spelling included, uses
// PX_Learn_Mode.
const cfg::IntSetting &hintKey(StudyMode drill)
{
    return drill == StudyMode::WordByWord ? cfg::WordCJ::ZC_Learn_Mode : cfg::WordCJ::PX_Learn_Mode;
}

} // namespace

int speakTimes()
{
    return cfg::WordCJ::SpeakTimes.read();
}

void writeSpeakTimes(const QString &text)
{
    cfg::WordCJ::SpeakTimes.write(text.toInt());
}

int pauseSeconds()
{
    return cfg::WordCJ::JGTime.read();
}

void writePauseSeconds(const QString &text)
{
    cfg::WordCJ::JGTime.write(text.toInt());
}

bool mute()
{
    return cfg::WordCJ::Mute.read();
}

void writeMute(bool on)
{
    cfg::WordCJ::Mute.write(on);
}

bool randomOrder()
{
    return cfg::WordCJ::RandomOrder.read();
}

void writeRandomOrder(bool on)
{
    cfg::WordCJ::RandomOrder.write(on);
}

int tempo()
{
    return cfg::System::Tempo.read();
}

void writeTempo(int percent)
{
    cfg::System::Tempo.write(percent);
}

QString lesson()
{
    return cfg::WordCJ::Lesson.read();
}

void writeLesson(const QString &lesson)
{
    cfg::WordCJ::Lesson.write(lesson);
}

bool showNeighbours()
{
    return cfg::WordCJ::GD_YX_WX_Disp.read();
}

bool modeLearnt(StudyMode mode)
{
    return cfg::WordCJ::Learn(int(mode)).read() != 0;
}

HintLevel hintLevel(StudyMode drill)
{
    // A stored 2 gives Meaning, 3 gives Listening, and any other value, 0 included, gives Word.
    return hintLevelFromSetting(hintKey(drill).read());
}

void writeHintLevel(StudyMode drill, HintLevel level)
{
    hintKey(drill).write(int(level));
}

void writeBrowseEntered()
{
    cfg::WordCJ::UnfinishedWZ.write(1);
}

} // namespace hoshi::words::firstmemo
