#include "reading/Module.h"

#include "app/MainForm.h"
#include "app/Shell.h"
#include "reading/FullScreenForm.h"
#include "reading/MiniForm.h"
#include "reading/TextFrame01.h"

#include <QPointer>

#include <memory>

namespace hoshi::reading {

void registerModule(Shell &shell)
{
    shell.addFrame({1, QStringLiteral("BarButton4")},
                   [](Shell &s, QWidget *parent) { return new TextFrame01(s, parent); });
    // One full-screen window for the whole run, owned by the main window.
    shell.addWindow([&shell] { new FullScreenForm(shell.autoPlay(), shell.mainWindow()); });
    shell.onLessonMenuRebuilt([](QMenu *menu) {
        if (FullScreenForm *form = FullScreenForm::instance())
            form->insertLessonMenu(menu);
    });

    // The mini word strip: one window for the whole run, created with the main window and
    // deleted with it, opened by the side-bar command 迷你单词.
    auto miniForm = std::make_shared<QPointer<MiniForm>>();
    shell.addWindow([&shell, miniForm] {
        auto *form = new MiniForm(shell);
        *miniForm = form;
        if (MainForm *main = shell.mainWindow())
            QObject::connect(main, &QObject::destroyed,
                             [form = QPointer<MiniForm>(form)] { delete form.data(); });
    });
    shell.addCommand({1, QStringLiteral("BarButton3")}, [miniForm] {
        if (*miniForm)
            (*miniForm)->showStrip();
    });
}

} // namespace hoshi::reading
