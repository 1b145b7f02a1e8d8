#include "stats/Module.h"

#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Shell.h"
#include "stats/DueTodayLabel.h"
#include "stats/StatsPage.h"
#include "stats/StudyService.h"

#include <QBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace hoshi::stats {

namespace {

// Puts the label under the start page's row of shortcuts.
void addToStartPage(MainForm *main, StudyService &service)
{
    auto *layout = qobject_cast<QBoxLayout *>(main->MainPan->layout());
    if (!layout)
        return;
    int at = layout->count();
    for (int i = 0; i < layout->count(); ++i) {
        QLayout *row = layout->itemAt(i)->layout();
        if (row && !main->MainButtons.isEmpty() && row->indexOf(main->MainButtons.first()) >= 0)
            at = i + 1;
    }
    auto *due = new DueTodayLabel(service, main->MainPan);
    QObject::connect(due, &LinkLabel::activated, main, &MainForm::openDueReview);
    // As wide as its text, so that the link is only where the words are.
    layout->insertWidget(at, due, 0, Qt::AlignHCenter);
}

void openStatsPage(Shell &shell)
{
    StudyService *service = studyService();
    MainForm *main = shell.mainWindow();
    if (!service || !main)
        return;
    QStringList words;
    try {
        words = courseWordCodes();
    } catch (const DbError &e) {
        showError(QStringLiteral("课程单词无法读取：") + e.message(), main);
    }
    StatsPage page(*service, words, main);
    main->centreOnWorkArea(&page);
    page.exec();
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
    shell.addCommand({3, QStringLiteral("BarButton3")}, [&shell] { openStatsPage(shell); });
}

} // namespace hoshi::stats
