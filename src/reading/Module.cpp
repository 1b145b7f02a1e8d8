#include "reading/Module.h"

#include "app/MainForm.h"
#include "app/Shell.h"
#include "reading/FullScreenForm.h"
#include "reading/TextFrame01.h"

namespace hoshi::reading {

void registerModule(Shell &shell)
{
    shell.addFrame({1, QStringLiteral("BarButton4")},
                   [](Shell &s, QWidget *parent) { return new TextFrame01(s, parent); });
    // One full-screen window for the whole run, owned by the main window.
    shell.addWindow([&shell] { new FullScreenForm(shell.mainWindow()); });
    shell.onLessonMenuRebuilt([](QMenu *menu) {
        if (FullScreenForm *form = FullScreenForm::instance())
            form->insertLessonMenu(menu);
    });
}

} // namespace hoshi::reading
