#include "export/Module.h"

#include "app/MainForm.h"
#include "app/Shell.h"
#include "export/Mp3OutForm.h"
#include "export/OutDirForm.h"
#include "export/SettingKeys.h"

#include <QPointer>

#include <memory>

namespace hoshi::exporter {

void registerModule(Shell &shell)
{
    // One export window for the whole run, created with the main window and owned by it.
    auto form = std::make_shared<QPointer<Mp3OutForm>>();
    shell.addWindow([&shell, form] { *form = new Mp3OutForm(shell, shell.mainWindow()); });
    shell.addTool({.id = QStringLiteral("export.mp3"),
                   .slot = {2, QStringLiteral("BarButton1")},
                   .position = 1,
                   .caption = QStringLiteral("MP3制作"),
                   .glyph = QStringLiteral("♪"),
                   .command =
                       [form] {
                           if (*form)
                               (*form)->showCentred();
                       },
                   .settings = cfg::MP3Out::keys});
    // Printing word cards is not in this version; its button stays out of sight.
    shell.addTool({.id = QStringLiteral("export.printCards"),
                   .slot = {2, QStringLiteral("BarButton4")},
                   .position = 4,
                   .caption = QStringLiteral("打印卡片"),
                   .glyph = QStringLiteral("印"),
                   .hidden = true});
    shell.setFolderChooser([&shell](const QString &current, QWidget *parent) {
        OutDirForm chooser(parent);
        if (MainForm *main = shell.mainWindow())
            chooser.move(main->geometry().center() - chooser.rect().center());
        return chooser.choose(current);
    });
}

} // namespace hoshi::exporter
