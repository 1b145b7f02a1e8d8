#include "export/ExportSettings.h"

#include "app/Globals.h"
#include "app/SettingsFile.h"

#include <QDir>

#include <algorithm>

namespace hoshi::exporter {

namespace {
const QString Section = QStringLiteral("MP3Out");
}

QString ExportSettings::outPath()
{
    const QString stored = settings().ReadString(Section, QStringLiteral("OutPath"), defaultMp3OutPath());
    // A relative path would land in whatever folder the program was started from.
    if (stored.trimmed().isEmpty() || QDir::isRelativePath(stored))
        return defaultMp3OutPath();
    return stored;
}

int ExportSettings::speakTimes()
{
    return std::clamp(settings().ReadInteger(Section, QStringLiteral("SpeakTimes"), 1), 1, 10);
}

void ExportSettings::setSpeakTimes(int times)
{
    settings().WriteInteger(Section, QStringLiteral("SpeakTimes"), times);
}

int ExportSettings::pauseSeconds()
{
    return std::clamp(settings().ReadInteger(Section, QStringLiteral("JGTime"), 1), 1, 5);
}

void ExportSettings::setPauseSeconds(int seconds)
{
    settings().WriteInteger(Section, QStringLiteral("JGTime"), seconds);
}

} // namespace hoshi::exporter
