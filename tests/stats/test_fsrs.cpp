// The memory model against the reference examples published with it, and the schedule of words
// built on it from logged answers.
#include "CourseDrills.h"
#include "TestMain.h"
#include "stats/Fsrs.h"
#include "stats/WordSchedule.h"

#include <QDateTime>
#include <QTest>

using namespace hoshi;
using namespace hoshi::stats;

class TestFsrs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { describeCourseDrills(); }
    void firstReview_data();
    void firstReview();
    void referenceMemoryState();
    void referenceIntervals();
    void wrongAnswerIsDueSooner();
    void dueOrderIsMostOverdueFirst();
    void kanaAnswersAreNoWordReviews();
};

void TestFsrs::firstReview_data()
{
    QTest::addColumn<int>("grade");
    QTest::addColumn<double>("stability");
    QTest::addColumn<double>("difficulty");
    QTest::addColumn<int>("interval");
    QTest::newRow("again") << 1 << 0.40255 << 7.1949 << 1;
    QTest::newRow("hard") << 2 << 1.18385 << 6.488305 << 1;
    QTest::newRow("good") << 3 << 3.173 << 5.282434 << 3;
    QTest::newRow("easy") << 4 << 15.69105 << 3.224502 << 16;
}

void TestFsrs::firstReview()
{
    QFETCH(int, grade);
    const Fsrs model;
    const MemoryState s = model.first(Grade(grade));
    QFETCH(double, stability);
    QFETCH(double, difficulty);
    QFETCH(int, interval);
    QVERIFY2(qAbs(s.stability - stability) < 1e-4, qPrintable(QString::number(s.stability)));
    QVERIFY2(qAbs(s.difficulty - difficulty) < 1e-4, qPrintable(QString::number(s.difficulty)));
    QCOMPARE(model.interval(s.stability), interval);
}

// Again, then Good five times after 0, 0, 1, 3, 8 days, then Good after 21 days:
// stability 49 (rounded) and difficulty 7.0866.
void TestFsrs::referenceMemoryState()
{
    const Fsrs model;
    MemoryState s = model.first(Grade::Again);
    for (int days : {0, 0, 1, 3, 8, 21})
        s = model.next(s, days, Grade::Good);
    QCOMPARE(qRound(s.stability), 49);
    QCOMPARE(qRound(s.difficulty * 10000), 70866);
}

// Good ×6, Again ×2, Good ×5: a review after a learning step (the first Good, both Agains) comes
// the same day, every other one on the day it is due. Stability, difficulty and interval after
// each review as tests/stats/fsrs_reference.py computes them from the published formulas; the
// intervals of the reviews that are no learning steps are the published example's 4, 14, 44, 125,
// 328 and, after the lapse, 7, 16, 34, 71, 142 days.
void TestFsrs::referenceIntervals()
{
    struct Review
    {
        Grade grade;
        int days; // since the review before
        double stability;
        double difficulty;
        int interval;
    };
    const Grade G = Grade::Good;
    const Grade A = Grade::Again;
    const Review reviews[] = {
        {G, 0, 3.173000, 5.282434, 3},      {G, 0, 4.466858, 5.272968, 4},
        {G, 4, 14.217284, 5.263545, 14},    {G, 14, 43.725094, 5.254165, 44},
        {G, 44, 124.796556, 5.244829, 125}, {G, 125, 328.473441, 5.235535, 328},
        {A, 328, 9.255949, 6.765400, 9},    {A, 0, 4.637494, 7.794018, 5},
        {G, 0, 6.528531, 7.772999, 7},      {G, 7, 15.555468, 7.752075, 16},
        {G, 16, 34.362415, 7.731249, 34},   {G, 34, 71.101917, 7.710518, 71},
        {G, 71, 141.834004, 7.689882, 142},
    };
    const Fsrs model;
    MemoryState s;
    for (size_t i = 0; i < std::size(reviews); ++i) {
        const Review &r = reviews[i];
        s = i == 0 ? model.first(r.grade) : model.next(s, r.days, r.grade);
        const QByteArray where = "review " + QByteArray::number(qulonglong(i + 1));
        QVERIFY2(qAbs(s.stability - r.stability) < 1e-5,
                 (where + ": stability " + QByteArray::number(s.stability, 'f', 6)).constData());
        QVERIFY2(qAbs(s.difficulty - r.difficulty) < 1e-5,
                 (where + ": difficulty " + QByteArray::number(s.difficulty, 'f', 6)).constData());
        QVERIFY2(model.interval(s.stability) == r.interval,
                 (where + ": interval " + QByteArray::number(model.interval(s.stability))).constData());
    }
}

namespace {
qint64 at(const QDate &day, int hour = 10)
{
    return QDateTime(day, QTime(hour, 0)).toMSecsSinceEpoch();
}
Answer answer(const QString &item, const QDate &day, bool right, Drill drill = words::drills::Recall)
{
    return {item, drill, at(day), right, -1};
}
} // namespace

void TestFsrs::wrongAnswerIsDueSooner()
{
    const QDate d(2026, 3, 1);
    for (int history = 0; history < 3; ++history) {
        WordSchedule schedule;
        QList<Answer> log;
        for (int i = 0; i < history; ++i)
            log << answer(QStringLiteral("R"), d.addDays(i * 5), true)
                << answer(QStringLiteral("W"), d.addDays(i * 5), true);
        log << answer(QStringLiteral("R"), d.addDays(20), true)
            << answer(QStringLiteral("W"), d.addDays(20), false);
        schedule.applyAll(log);
        const WordCard right = schedule.cards().value(QStringLiteral("R"));
        const WordCard wrong = schedule.cards().value(QStringLiteral("W"));
        QVERIFY2(wrong.due < right.due, qPrintable(QString::number(history)));
        QVERIFY(wrong.memory.stability < right.memory.stability);
    }
}

void TestFsrs::dueOrderIsMostOverdueFirst()
{
    const QDate today(2026, 3, 20);
    WordSchedule schedule;
    schedule.applyAll({
        answer(QStringLiteral("KZ1D0201003"), today.addDays(-2), true),  // due today-2+3 = today+1
        answer(QStringLiteral("KZ1D0201001"), today.addDays(-9), true),  // due today-6
        answer(QStringLiteral("KZ1D0201002"), today.addDays(-4), false), // due today-3
        answer(QStringLiteral("KZ1D0201004"), today.addDays(-1), false), // due today
        answer(QStringLiteral("KZ1D0201005"), today.addDays(-7), false), // due today-6, less stable
    });
    QCOMPARE(schedule.dueOn(today),
             QStringList({"KZ1D0201005", "KZ1D0201001", "KZ1D0201002", "KZ1D0201004"}));
    QVERIFY(schedule.dueOn(today.addDays(-30)).isEmpty());
}

void TestFsrs::kanaAnswersAreNoWordReviews()
{
    WordSchedule schedule;
    schedule.apply(answer(QStringLiteral("001"), QDate(2026, 3, 1), true, speech::drills::KanaQuiz));
    schedule.apply(answer(QStringLiteral("KZ1D0101001"), QDate(2026, 3, 1), true, game::drills::Match));
    QCOMPARE(schedule.cards().keys(), QStringList{"KZ1D0101001"});
}

HOSHI_TEST_GUILESS_MAIN(TestFsrs)
#include "test_fsrs.moc"
