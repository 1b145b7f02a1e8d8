#include "app/Globals.h"

#include "app/SettingsFile.h"
#include "app/WorkFrame.h"
#include "content/ProgramFolder.h"

namespace hoshi {
namespace g {
hoshi::SettingsFile *SettingsFile = nullptr;
QPointer<WorkFrame> CurrentFrame;
QPointer<WorkFrame> RetiredFrame;
QPointer<QWidget> CurrentBarFrame;
int BarGroupIndex = 0;
int HintShowCount = 0;
hoshi::AboutForm *AboutForm = nullptr;
hoshi::MainForm *MainForm = nullptr;
} // namespace g

void openSettingsFile()
{
    delete g::SettingsFile;
    g::SettingsFile = new hoshi::SettingsFile(writablePath(QStringLiteral("Config.ini")));
}

hoshi::SettingsFile &settings()
{
    if (!g::SettingsFile)
        openSettingsFile();
    return *g::SettingsFile;
}

} // namespace hoshi
