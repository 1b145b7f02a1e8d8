#include "reading/TextSettings.h"

#include "app/Globals.h"
#include "app/SettingsFile.h"

#include <algorithm>

namespace hoshi::reading::textsettings {

namespace {
const QString Text = QStringLiteral("Text");
const QString System = QStringLiteral("System");
} // namespace

// Out-of-range values in the file are brought into range: a count below 1 would never end
// a sentence's readings.
int speakTimes()
{
    return std::clamp(settings().ReadInteger(Text, QStringLiteral("SpeakTimes"), 1), 1, 99);
}

void setSpeakTimes(int value)
{
    settings().WriteInteger(Text, QStringLiteral("SpeakTimes"), value);
}

int pauseSeconds()
{
    return std::clamp(settings().ReadInteger(Text, QStringLiteral("JGTime"), 1), 1, 9);
}

void setPauseSeconds(int value)
{
    settings().WriteInteger(Text, QStringLiteral("JGTime"), value);
}

bool loop()
{
    return settings().ReadBool(Text, QStringLiteral("Loop"), false);
}

void setLoop(bool value)
{
    settings().WriteBool(Text, QStringLiteral("Loop"), value);
}

bool mute()
{
    return settings().ReadBool(Text, QStringLiteral("Mute"), false);
}

void setMute(bool value)
{
    settings().WriteBool(Text, QStringLiteral("Mute"), value);
}

int tempo()
{
    return std::clamp(settings().ReadInteger(System, QStringLiteral("Tempo"), 0), -50, 50);
}

void setTempo(int value)
{
    settings().WriteInteger(System, QStringLiteral("Tempo"), value);
}

QString lesson()
{
    return settings().ReadString(Text, QStringLiteral("Lesson"), QStringLiteral("Hoshi第2课"));
}

void setLesson(const QString &value)
{
    settings().WriteString(Text, QStringLiteral("Lesson"), value);
}

} // namespace hoshi::reading::textsettings
