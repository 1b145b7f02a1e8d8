/*
 * Hooks the statistics module into the shell. A main-window callback creates the StudyService on
 * the main window and starts it, adds the due-word label to the start page and posts any recovery
 * note. A tool entry builds the statistics page from whichever service is running.
 */
#include "stats/Module.h"

#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Shell.h"
#include "stats/DueTodayLabel.h"
#include "stats/StatsPage.h"
#include "stats/StudyService.h"

#include <QTimer>

namespace hoshi::stats {

void registerModule(Shell &shell)
{
    shell.addWindow([&shell] {
        MainForm *main = shell.mainWindow();
        auto *service = new StudyService(defaultLogPath(), main);
        service->start();
        auto *due = new DueTodayLabel(*service, main);
        QObject::connect(due, &LinkLabel::activated, main, &MainForm::openDueReview);
        main->addStartPageItem(due);
        const QString note = service->recoveryNote();
        // The zero-delay timer shows the note once control is back in the event loop. The lambda
        // copies `note` and `main` because it runs after this callback has returned.
        if (!note.isEmpty())
            QTimer::singleShot(0, main, [note, main] { showInfo(note, main); });
    });
    shell.addTool({.id = QStringLiteral("stats.page"),
                   .slot = {3, QStringLiteral("BarButton3")},
                   .position = 3,
                   .caption = QStringLiteral("学习统计"),
                   .glyph = QStringLiteral("统"),
                   .frame = [](Shell &s, QWidget *parent) -> WorkFrame * {
                       // studyService() stays null until a service has started, and in that case
                       // no page is built.
                       StudyService *service = studyService();
                       return service ? new StatsPage(s, *service, parent) : nullptr;
                   }});
}

} // namespace hoshi::stats
