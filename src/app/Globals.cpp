/*
 * Defines the program-wide state. The settings file is created lazily by settings() and replaced
 * by openSettingsFile().
 */
#include "app/Globals.h"

#include "app/SettingsFile.h"
#include "app/WorkFrame.h"
#include "content/ProgramFolder.h"

namespace hoshi {
namespace g {
hoshi::SettingsFile *settingsFile = nullptr;
QPointer<WorkFrame> currentFrame;
QPointer<WorkFrame> retiredFrame;
QPointer<QWidget> currentBarFrame;
int barGroupIndex = 0;
int hintShowCount = 0;
hoshi::AboutForm *aboutForm = nullptr;
hoshi::MainForm *mainForm = nullptr;
} // namespace g

void openSettingsFile()
{
    // The old object is deleted first, so references taken from settings() before a reopen must
    // not be kept.
    delete g::settingsFile;
    g::settingsFile = new hoshi::SettingsFile(writablePath(QStringLiteral("Config.ini")));
}

hoshi::SettingsFile &settings()
{
    if (!g::settingsFile)
        openSettingsFile();
    return *g::settingsFile;
}

} // namespace hoshi
