#include "export/ExportSettings.h"

#include "app/Settings.h"
#include "export/SettingKeys.h"

#include <QDir>

#include <algorithm>

namespace hoshi::exporter {

QString ExportSettings::outPath()
{
    // A relative path would land in whatever folder the program was started from.
    return cfg::mp3OutputFolder();
}

int ExportSettings::speakTimes()
{
    return std::clamp(cfg::MP3Out::SpeakTimes.read(), 1, 10);
}

void ExportSettings::setSpeakTimes(int times)
{
    cfg::MP3Out::SpeakTimes.write(times);
}

int ExportSettings::pauseSeconds()
{
    return std::clamp(cfg::MP3Out::JGTime.read(), 1, 5);
}

void ExportSettings::setPauseSeconds(int seconds)
{
    cfg::MP3Out::JGTime.write(seconds);
}

} // namespace hoshi::exporter
