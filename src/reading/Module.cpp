#include "reading/Module.h"

#include "app/MainForm.h"
#include "app/Shell.h"
#include "reading/MiniForm.h"

#include <QPointer>

#include <memory>

namespace hoshi::reading {

void registerModule(Shell &shell)
{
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
