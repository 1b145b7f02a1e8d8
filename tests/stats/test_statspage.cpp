// The review log inside the program: the start page's count of words due today, the due words
// loaded by the word review frame's part "今日复习", answers of a drill reaching the log, and
// the statistics page opened from the side bar (data, axes, export, a screenshot).
#include "CourseDrills.h"
#include "ShellFixture.h"
#include "TestMain.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/SideBar.h"
#include "app/StudyRecord.h"
#include "audio/AudioService.h"
#include "content/TableCursor.h"
#include "stats/Module.h"
#include "stats/ReviewLog.h"
#include "stats/StatsPage.h"
#include "stats/StudyService.h"
#include "stats/ValueScale.h"
#include "words/Module.h"
#include "words/ReviewFrame.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QValueAxis>

using namespace hoshi;
using namespace hoshi::stats;

class TestStatsPage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { describeCourseDrills(); }
    void dueWordsReachTheStartPageAndTheReviewFrame();
    void statsPageFromTheSideBar();
    void valueScalesTickOnWholeNumbers();
    void damagedLogIsReportedOnceAndStudyGoesOn();
};

namespace {

qint64 daysAgo(int days)
{
    return QDateTime(QDate::currentDate().addDays(-days), QTime(10, 0)).toMSecsSinceEpoch();
}

// Due today, most overdue first: 0201003 (wrong 6 days ago), 0201001 (right 8 days ago, due 5
// days ago), 0101002 (wrong yesterday). 0201002 was right yesterday: due in 3 days.
void seedLog()
{
    ReviewLog log(defaultLogPath());
    log.open();
    log.append({"KZ1D0201001", words::drills::Recall, daysAgo(8), true, -1});
    log.append({"KZ1D0201003", words::drills::Dictation, daysAgo(6), false, -1});
    log.append({"KZ1D0101002", words::drills::Spelling, daysAgo(1), false, -1});
    log.append({"KZ1D0201002", words::drills::Recall, daysAgo(1), true, -1});
    log.append({"001", speech::drills::KanaQuiz, daysAgo(1), false, -1});
    log.addStudySeconds(QDate::currentDate().addDays(-1), 1500);
}

void registerSeeded(Shell &shell)
{
    seedLog();
    words::registerModule(shell);
    stats::registerModule(shell);
}

template <class T> T *child(QObject *f, const char *name)
{
    T *w = f->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// True when every vertical axis of the page's charts starts at 0 and steps by whole numbers.
bool wholeTicks(QWidget *page)
{
    for (QChartView *view : page->findChildren<QChartView *>()) {
        for (QAbstractAxis *axis : view->chart()->axes(Qt::Vertical)) {
            auto *values = qobject_cast<QValueAxis *>(axis);
            if (!values || values->tickCount() < 2 || values->min() != 0)
                return false;
            const double step = (values->max() - values->min()) / (values->tickCount() - 1);
            if (step < 1 || step != std::floor(step)) {
                qWarning() << view->objectName() << "steps by" << step;
                return false;
            }
        }
    }
    return true;
}

QStringList tableCodes(TableCursor *t)
{
    QStringList codes;
    for (int row = 0; row < t->rowCount(); ++row)
        codes << t->valueAt(row, QStringLiteral("SoundCode")).toString();
    return codes;
}

} // namespace

void TestStatsPage::dueWordsReachTheStartPageAndTheReviewFrame()
{
    ShellFixture fx(registerSeeded);
    auto *due = child<QLabel>(fx.main, "DueTodayLabel");
    QCOMPARE(due->accessibleName(), QStringLiteral("今日待复习单词: 3 个"));
    QCOMPARE(dueWordsToday(), QStringList({"KZ1D0201003", "KZ1D0201001", "KZ1D0101002"}));
    // Read again a second after midnight.
    auto *midnight = due->findChild<QTimer *>("midnightRefresh");
    QVERIFY(midnight && midnight->isActive());
    const QDateTime now = QDateTime::currentDateTime();
    QVERIFY(qAbs(midnight->remainingTime() - (now.msecsTo(now.date().addDays(1).startOfDay()) + 1000))
            < 5000);

    // The link opens the review on them, by the road of the review's start-page tile.
    fx.main->show();
    due->setFocus();
    QTest::keyClick(due, Qt::Key_Return);
    QTRY_VERIFY(qobject_cast<words::ReviewFrame *>(g::currentFrame.data()));
    auto *frame = qobject_cast<words::ReviewFrame *>(g::currentFrame.data());
    QCOMPARE(g::currentBarFrame->objectName(), QStringLiteral("BarFrame2"));
    QTRY_VERIFY(frame->workingTable()->isOpen());
    QCOMPARE(child<QComboBox>(frame, "sComboBox1")->currentText(), QStringLiteral("今日复习"));
    QTRY_COMPARE(tableCodes(frame->workingTable()),
                 QStringList({"KZ1D0201003", "KZ1D0201001", "KZ1D0101002"}));

    // Recall: uncover word and meaning, judge "right": the answer is logged and the word is no
    // longer due.
    child<QPushButton>(frame, "HX_DispLabel")->click();
    child<QPushButton>(frame, "HX_ChineseLabel")->click();
    child<QPushButton>(frame, "sSpeedButton8")->click();
    QCOMPARE(due->accessibleName(), QStringLiteral("今日待复习单词: 2 个"));
    const QList<Answer> logged = studyService()->log().answers();
    QCOMPARE(logged.size(), 6);
    QCOMPARE(logged.last().item, QStringLiteral("KZ1D0201003"));
    QCOMPARE(logged.last().drill, words::drills::Recall);
    QVERIFY(logged.last().right);
    QCOMPARE(dueWordsToday(), QStringList({"KZ1D0201001", "KZ1D0101002"}));

    // The end of the drill names the due part, not the frame's lesson.
    fx.answer = QMessageBox::Cancel;
    while (fx.asked.isEmpty()) {
        child<QPushButton>(frame, "HX_DispLabel")->click();
        child<QPushButton>(frame, "HX_ChineseLabel")->click();
        child<QPushButton>(frame, "sSpeedButton8")->click();
    }
    QVERIFY2(fx.asked.first().text.startsWith(QStringLiteral("今日复习\r\n在回想记忆中已经学习完")),
             qPrintable(fx.asked.first().text));
    QVERIFY(dueWordsToday().isEmpty());
}

void TestStatsPage::statsPageFromTheSideBar()
{
    ShellFixture fx(registerSeeded);
    fx.main->resize(fx.main->minimumSize());
    fx.main->show();
    fx.main->sideBar()->openGroup(3);
    QToolButton *button = fx.main->sideBar()->openFrame()->button(QStringLiteral("BarButton3"));
    QVERIFY(button && button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("学习统计"));
    button->click();
    auto *page = qobject_cast<StatsPage *>(g::currentFrame.data());
    QVERIFY(page);
    // A frame of the work area: nothing sticks out of the main window.
    QVERIFY(fx.main->workArea()->rect().contains(page->geometry()));
    QVERIFY(!QApplication::activeModalWidget());

    const StatsData &data = page->data();
    QCOMPARE(data.dueToday(), 3);
    QCOMPARE(data.days.last().answers, 0);
    QCOMPARE(data.days[HistoryDays - 2].answers, 3);
    QCOMPARE(data.studySeconds[HistoryDays - 2], 1500);
    QCOMPARE(data.lessons.size(), 5); // the test course's lessons 1, 2, 5, 6, 20
    QCOMPARE(child<QLabel>(page, "SummaryLabel")->accessibleName(), QStringLiteral("今日到期单词: 3 个"));
    QCOMPARE(child<QChartView>(page, "ForecastChart")->accessibleDescription(),
             QStringLiteral("今天到期 3 个单词"));
    QCOMPARE(child<QChartView>(page, "StudyTimeChart")->accessibleDescription(),
             QStringLiteral("近30天共学习 25 分钟"));

    // Every count axis ticks on whole numbers, also for the small counts of this log.
    QVERIFY(wholeTicks(page));

    // Screenshot smoke test: the page draws something other than its background.
    const QImage shot = page->grab().toImage();
    QVERIFY(!shot.isNull());
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 7)
        for (int x = 0; x < shot.width(); x += 7)
            colours.insert(shot.pixel(x, y));
    QVERIFY(colours.size() > 8);

    // The export names the words: UTF-8 with a byte-order mark, words found by their sound code.
    const QString csv = fx.home.file("export.csv");
    StatsPage::setExportPathChooser([csv](QWidget *) { return csv; });
    child<QPushButton>(page, "ExportButton")->click();
    StatsPage::setExportPathChooser({});
    QCOMPARE(fx.asked.last().text, QStringLiteral("学习记录已导出到：\n") + QDir::toNativeSeparators(csv));
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines =
        QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 6); // header and five answers
    QCOMPARE(lines[0], QStringLiteral("item,word,reading,meaning,time,drill,right,answer_ms"));
    const QString day8 = QDate::currentDate().addDays(-8).toString(QStringLiteral("yyyy-MM-dd"));
    const QString day1 = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    QCOMPARE(lines[1], QStringLiteral("KZ1D0201001,本,ほん,书,%1 10:00:00,recall,1,").arg(day8));
    QCOMPARE(lines[5], QStringLiteral("001,あ ア,a,,%1 10:00:00,kana-quiz,0,").arg(day1));
}

// Count axes run from 0 to a whole number of whole steps, with few ticks, for any maximum.
void TestStatsPage::valueScalesTickOnWholeNumbers()
{
    struct Case
    {
        int max;
        int top;
        int step;
    };
    const Case cases[] = {{0, 1, 1}, {1, 1, 1}, {2, 2, 1},   {3, 3, 1},    {5, 5, 1},
                          {6, 6, 2}, {7, 8, 2}, {13, 15, 5}, {80, 80, 20}, {1234, 1500, 500}};
    for (const Case &c : cases) {
        const ValueScale scale = valueScale(c.max);
        QCOMPARE(scale.top, c.top);
        QCOMPARE(scale.step, c.step);
        QVERIFY(scale.tickCount() <= 6);
    }
    QCOMPARE(wholeMinutes(29), 0);
    QCOMPARE(wholeMinutes(30), 1);
    QCOMPARE(wholeMinutes(1500), 25);

    // A learner who has not answered yet: every maximum is 0.
    ShellFixture fx([](Shell &shell) { stats::registerModule(shell); });
    auto *page = qobject_cast<StatsPage *>(fx.open(3, QStringLiteral("BarButton3")));
    QVERIFY(page);
    QVERIFY(wholeTicks(page));
}

void TestStatsPage::damagedLogIsReportedOnceAndStudyGoesOn()
{
    ShellFixture fx([](Shell &shell) {
        QFile f(defaultLogPath());
        f.open(QIODevice::WriteOnly);
        f.write(QByteArray("garbage, not a log").repeated(300));
        f.close();
        stats::registerModule(shell);
    });
    QTRY_COMPARE(fx.asked.size(), 1);
    QVERIFY(
        fx.asked[0].text.startsWith(QStringLiteral("学习记录文件已损坏，已另存为 ReviewLog.db.damaged-")));
    recordAnswer(QStringLiteral("KZ1D0101001"), words::drills::Dictation, true);
    QCOMPARE(studyService()->log().answers().size(), 1);
    QCOMPARE(fx.asked.size(), 1);
}

HOSHI_TEST_MAIN(TestStatsPage)
#include "test_statspage.moc"
