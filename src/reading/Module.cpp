/*
 * Registers the reading tools with the shell: the text reader tool whose frame is a
 * TextReaderFrame, one full-screen window, a hook that hands each rebuilt lesson menu to that
 * window, and the mini word strip with its side-bar command. The strip window and the command
 * share a QPointer through a shared_ptr. The window factory fills it, and the command reads it.
 * The command therefore does nothing before the strip exists or after it is deleted.
 */
#include "reading/Module.h"

#include "app/MainForm.h"
#include "app/Shell.h"
#include "reading/FullScreenForm.h"
#include "reading/MiniForm.h"
#include "reading/SettingKeys.h"
#include "reading/TextReaderFrame.h"

#include <QPointer>

#include <memory>

namespace hoshi::reading {

void registerModule(Shell &shell)
{
    shell.addTool({.id = QStringLiteral("reading.texts"),
                   .slot = {1, QStringLiteral("BarButton4")},
                   .position = 5,
                   .caption = QStringLiteral("阅读课文"),
                   .glyph = QStringLiteral("读"),
                   .frame = [](Shell &s, QWidget *parent) { return new TextReaderFrame(s, parent); },
                   .tile = StartTile{QStringLiteral("Main_SpeedButton_04"), 4, QColor(160, 90, 170)},
                   .settings = cfg::Text::keys});
    // One full-screen window for the whole run, owned by the main window.
    shell.addWindow([&shell] { new FullScreenForm(shell.autoPlay(), shell.mainWindow()); });
    // FullScreenForm::instance() may be null, and then the rebuilt menu is not passed on.
    shell.onLessonMenuRebuilt([](QMenu *menu) {
        if (FullScreenForm *form = FullScreenForm::instance())
            form->insertLessonMenu(menu);
    });

    // The mini word strip: one window for the whole run, created with the main window and
    // deleted with it, opened by the side-bar command 迷你单词.
    auto miniForm = std::make_shared<QPointer<MiniForm>>();
    // The shell is captured by reference, so it must outlive the window factory; the shared
    // pointer is captured by value and kept alive by both lambdas.
    shell.addWindow([&shell, miniForm] {
        auto *form = new MiniForm(shell);
        *miniForm = form;
        // The strip is deleted when the main window is destroyed. The QPointer captured here is
        // null if the strip is already gone, and deleting null does nothing.
        if (MainForm *main = shell.mainWindow())
            QObject::connect(main, &QObject::destroyed,
                             [form = QPointer<MiniForm>(form)] { delete form.data(); });
    });
    shell.addTool({.id = QStringLiteral("reading.miniWords"),
                   .slot = {1, QStringLiteral("BarButton3")},
                   .position = 3,
                   .caption = QStringLiteral("迷你单词"),
                   .glyph = QStringLiteral("迷"),
                   .command =
                       [miniForm] {
                           // The QPointer is null until the window factory has run and again after
                           // the strip is deleted.
                           if (*miniForm)
                               (*miniForm)->showStrip();
                       },
                   .tile = StartTile{QStringLiteral("Main_SpeedButton_03"), 2, QColor(70, 130, 200)},
                   .settings = cfg::WordMini::keys});
}

} // namespace hoshi::reading
