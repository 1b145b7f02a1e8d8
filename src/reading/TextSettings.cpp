/*
 * Each getter reads its stored value on every call, and the numeric ones clamp it to the range the
 * reader's controls accept. Each setter writes the value as given, so an out-of-range write comes
 * back clamped on the next read.
 */
#include "reading/TextSettings.h"

#include "app/Settings.h"
#include "reading/SettingKeys.h"

#include <algorithm>

namespace hoshi::reading::textsettings {

// Out-of-range values in the file are brought into range: a count below 1 would never end
// a sentence's readings.
int speakTimes()
{
    // Example: a stored 0 reads as 1 and a stored 150 reads as 99.
    return std::clamp(cfg::Text::SpeakTimes.read(), 1, 99);
}

void setSpeakTimes(int value)
{
    cfg::Text::SpeakTimes.write(value);
}

int pauseSeconds()
{
    return std::clamp(cfg::Text::JGTime.read(), 1, 9);
}

void setPauseSeconds(int value)
{
    cfg::Text::JGTime.write(value);
}

bool loop()
{
    return cfg::Text::Loop.read();
}

void setLoop(bool value)
{
    cfg::Text::Loop.write(value);
}

bool mute()
{
    return cfg::Text::Mute.read();
}

void setMute(bool value)
{
    cfg::Text::Mute.write(value);
}

int tempo()
{
    return std::clamp(cfg::System::Tempo.read(), -50, 50);
}

void setTempo(int value)
{
    cfg::System::Tempo.write(value);
}

QString lesson()
{
    return cfg::Text::Lesson.read();
}

void setLesson(const QString &value)
{
    cfg::Text::Lesson.write(value);
}

} // namespace hoshi::reading::textsettings
