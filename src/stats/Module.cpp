#include "stats/Module.h"

#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Shell.h"
#include "stats/DueTodayLabel.h"
#include "stats/StatsPage.h"
#include "stats/StudyService.h"

#include <QBoxLayout>
#include <QTimer>
#include <QToolButton>

namespace hoshi::stats {

namespace {

// Puts the label under the start page's row of shortcuts.
void addToStartPage(MainForm *main, StudyService &service)
{
    auto *layout = qobject_cast<QBoxLayout *>(main->startPage->layout());
    if (!layout)
        return;
    int at = layout->count();
    for (int i = 0; i < layout->count(); ++i) {
        QLayout *row = layout->itemAt(i)->layout();
        if (row && !main->startButtons.isEmpty() && row->indexOf(main->startButtons.first()) >= 0)
            at = i + 1;
    }
    auto *due = new DueTodayLabel(service, main->startPage);
    QObject::connect(due, &LinkLabel::activated, main, &MainForm::openDueReview);
    // As wide as its text, so that the link is only where the words are.
    layout->insertWidget(at, due, 0, Qt::AlignHCenter);
}

} // namespace

void registerModule(Shell &shell)
{
    shell.addWindow([&shell] {
        MainForm *main = shell.mainWindow();
        auto *service = new StudyService(defaultLogPath(), main);
        service->start();
        addToStartPage(main, *service);
        const QString note = service->recoveryNote();
        if (!note.isEmpty())
            QTimer::singleShot(0, main, [note, main] { showInfo(note, main); });
    });
    shell.addFrame({3, QStringLiteral("BarButton3")}, [](Shell &s, QWidget *parent) -> WorkFrame * {
        StudyService *service = studyService();
        return service ? new StatsPage(s, *service, parent) : nullptr;
    });
}

} // namespace hoshi::stats
