// The review log file (writing, reading, a damaged file kept aside, CSV export, study time) and
// the statistics computed from a small fixed log.
#include "CourseDrills.h"
#include "TestHome.h"
#include "TestMain.h"
#include "content/ProgramFolder.h"
#include "stats/ReviewLog.h"
#include "stats/StatsData.h"
#include "stats/StudyService.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace hoshi;
using namespace hoshi::stats;

class TestReviewLog : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test slot; the slots that use course words and
    // drills are listed after it.
    void initTestCase() { describeCourseDrills(); }
    void answersRoundTrip();
    void damagedLogIsKeptAside_data();
    void damagedLogIsKeptAside();
    void studyTimeAddsUp();
    void csvExport();
    void csvExportToAnUnwritablePlaceFails();
    void statsOfSmallLog();
    void lessonOfSoundCode_data();
    void lessonOfSoundCode();
    void logMovesToTheDataFolderOnce();
};

namespace {
// Milliseconds since the epoch for a local wall-clock time on the given day; minute defaults to 0,
// so at(d, 9) is 09:00 on d.
qint64 at(const QDate &day, int hour, int minute = 0)
{
    return QDateTime(day, QTime(hour, minute)).toMSecsSinceEpoch();
}
} // namespace

// The writing log is closed by leaving its scope before a second ReviewLog opens the same file, so
// the answers are read back from the file and not from the writer's state.
void TestReviewLog::answersRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ReviewLog.db");
    // The three answers vary every field: word and kana items, three drills, right and wrong, and
    // answerMs both -1 and 2350.
    const QList<Answer> written{
        {"KZ1D0201001", words::drills::Recall, at(QDate(2026, 3, 1), 9), true, -1},
        {"001", speech::drills::KanaQuiz, at(QDate(2026, 3, 1), 9, 1), false, -1},
        {"KZ1D0201002", words::drills::WordByWord, at(QDate(2026, 3, 2), 20), true, 2350},
    };
    {
        ReviewLog log(path);
        log.open();
        // A file that did not exist before opens without anything being kept aside.
        QVERIFY(log.keptAs().isEmpty());
        for (const Answer &a : written)
            log.append(a);
    }
    ReviewLog again(path);
    again.open();
    const QList<Answer> read = again.answers();
    QCOMPARE(read.size(), written.size());
    // Comparing by index also checks that answers() returns them in the order they were appended.
    for (int i = 0; i < read.size(); ++i) {
        QCOMPARE(read[i].item, written[i].item);
        QCOMPARE(read[i].drill, written[i].drill);
        QCOMPARE(read[i].timeMs, written[i].timeMs);
        QCOMPARE(read[i].right, written[i].right);
        QCOMPARE(read[i].answerMs, written[i].answerMs);
    }
}

// Three kinds of damage: text, a file with the SQLite magic header but invalid pages, and a valid
// database whose Answers table has another layout.
void TestReviewLog::damagedLogIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("not a database")
        << QByteArray("this is not a database file at all, just text\n").repeated(200);
    // The 16-byte SQLite header is the text plus a NUL; the 8192 filler bytes after it are no
    // valid pages.
    QByteArray header("SQLite format 3");
    header.append('\0');
    QTest::newRow("database header, garbage pages") << header + QByteArray(8192, '\x5a');
    QTest::newRow("another program's database") << QByteArray(); // filled in by the test
}

void TestReviewLog::damagedLogIsKeptAside()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath("ReviewLog.db");
    // The empty content of the third row selects this case: a real database with a one-column
    // Answers table holding one row.
    if (content.isEmpty()) {
        Database other(path, Database::Mode::ReadWriteCreate);
        other.exec("create table Answers(Foo text); insert into Answers values ('x')");
    } else {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // The bytes are read before open() so that the file kept aside can be compared with them byte
    // for byte.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    ReviewLog log(path);
    log.open();
    // keptAs() names the file moved aside, named after the log plus ".damaged-" and a suffix.
    QVERIFY(!log.keptAs().isEmpty());
    QVERIFY(QFileInfo(log.keptAs()).fileName().startsWith("ReviewLog.db.damaged-"));
    QFile kept(log.keptAs());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), before); // the damaged file itself, untouched
    // The log at the original path starts empty and takes new answers at once.
    QVERIFY(log.answers().isEmpty());
    log.append({"KZ1D0201001", words::drills::Recall, at(QDate(2026, 3, 1), 9), true, -1});
    QCOMPARE(log.answers().size(), 1);
}

void TestReviewLog::studyTimeAddsUp()
{
    QTemporaryDir dir;
    ReviewLog log(dir.filePath("ReviewLog.db"));
    log.open();
    // Seconds of the same day add up, 60 + 45 = 105; a day given 0 seconds does not appear in
    // studySeconds().
    log.addStudySeconds(QDate(2026, 3, 1), 60);
    log.addStudySeconds(QDate(2026, 3, 1), 45);
    log.addStudySeconds(QDate(2026, 3, 2), 10);
    log.addStudySeconds(QDate(2026, 3, 3), 0);
    QCOMPARE(log.studySeconds(), (QMap<QDate, int>{{QDate(2026, 3, 1), 105}, {QDate(2026, 3, 2), 10}}));
}

void TestReviewLog::csvExport()
{
    QTemporaryDir dir;
    ReviewLog log(dir.filePath("ReviewLog.db"));
    log.open();
    // The second item holds a comma and quotes, so the export must enclose it in quotes and double
    // the inner ones; answerMs -1 is written as an empty field, right as 1 or 0, the drill by its
    // name.
    log.append({"KZ1D0201001", words::drills::Dictation, at(QDate(2026, 3, 1), 9, 5), true, -1});
    log.append({"a,\"b\"", words::drills::WordByWord, at(QDate(2026, 3, 2), 21, 30), false, 1200});
    const QString csv = dir.filePath("out.csv");
    log.exportCsv(csv);
    QFile f(csv);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(f.readAll()),
             QString("item,time,drill,right,answer_ms\r\n"
                     "KZ1D0201001,2026-03-01 09:05:00,dictation,1,\r\n"
                     "\"a,\"\"b\"\"\",2026-03-02 21:30:00,word-by-word,0,1200\r\n"));
}

void TestReviewLog::csvExportToAnUnwritablePlaceFails()
{
    QTemporaryDir dir;
    ReviewLog log(dir.filePath("ReviewLog.db"));
    log.open();
    // A path in a folder that does not exist makes exportCsv throw DbError.
    QVERIFY_THROWS_EXCEPTION(DbError, log.exportCsv(dir.filePath("no/such/folder/out.csv")));
}

// Two words answered over three days, one kana answer, study time; the course has lessons 1 and 2.
void TestReviewLog::statsOfSmallLog()
{
    const QDate today(2026, 3, 31);
    const QList<Answer> answers{
        {"KZ1D0201001", words::drills::Recall, at(today.addDays(-40), 9), true, -1}, // outside the 30 days
        {"KZ1D0201001", words::drills::Recall, at(today.addDays(-2), 9), true, -1},
        {"KZ1D0201002", words::drills::Recall, at(today.addDays(-2), 9, 1), false, -1},
        {"KZ1D0201002", words::drills::Recall, at(today.addDays(-2), 9, 5), true, -1},
        {"001", speech::drills::KanaQuiz, at(today, 8), false, -1},
        {"KZ1D0101001", words::drills::Dictation, at(today, 8, 30), true, -1},
    };
    const QMap<QDate, int> study{{today.addDays(-2), 600}, {today, 90}, {today.addDays(-31), 999}};
    const QStringList course{"KZ1D0101001", "KZ1D0101002", "KZ1D0201001", "KZ1D0201002", "KZ1D0201003"};

    // days ends today and starts at today-29, so index 27 is two days ago, 28 yesterday and 29
    // today; the answer 40 days ago and the study time 31 days ago fall outside.
    const StatsData data = computeStats(answers, study, course, today);
    QCOMPARE(data.days.size(), HistoryDays);
    QCOMPARE(data.days.first().day, today.addDays(-29));
    QCOMPARE(data.days.last().day, today);
    // Two days ago: 0201001 right, 0201002 wrong then right, so 3 answers, 2 right, accuracy 66.7
    // rounded to 67.
    QCOMPARE(data.days[27].answers, 3);
    QCOMPARE(data.days[27].right, 2);
    QCOMPARE(qRound(data.days[27].accuracy()), 67);
    QCOMPARE(data.days[29].answers, 2); // the kana answer counts as an answer of the day
    QCOMPARE(data.days[29].right, 1);
    // A day without answers reports accuracy 0 instead of dividing by zero.
    QCOMPARE(data.days[28].answers, 0);
    QCOMPARE(data.days[28].accuracy(), 0.0);

    QCOMPARE(data.studySeconds.size(), HistoryDays);
    QCOMPARE(data.studySeconds[27], 600);
    QCOMPARE(data.studySeconds[29], 90);

    // Lessons come from the course codes: lesson 1 has 0101001 (learning) and 0101002 (never
    // answered); lesson 2 has 0201003 fresh, 0201002 learning, 0201001 known.
    QCOMPARE(data.lessons.size(), 2);
    QCOMPARE(data.lessons[0].lesson, 1);
    QCOMPARE((QList<int>{data.lessons[0].fresh, data.lessons[0].learning, data.lessons[0].known}),
             (QList<int>{1, 1, 0}));
    QCOMPARE(data.lessons[1].lesson, 2);
    QCOMPARE((QList<int>{data.lessons[1].fresh, data.lessons[1].learning, data.lessons[1].known}),
             (QList<int>{1, 1, 1}));

    // 0201001: right, then right 38 days later (known, due in about 50 days); 0201002: wrong then
    // right the same day (overdue since yesterday); 0101001: first right today (due in 3 days).
    QCOMPARE(data.forecast.size(), ForecastDays);
    int total = 0;
    for (int n : data.forecast)
        total += n;
    // The sum is 2 because the word due in about 50 days lies beyond the forecast; the overdue
    // word counts as due today and today's first answer lands at index 3.
    QCOMPARE(total, 2);
    QCOMPARE(data.dueToday(), 1);
    QCOMPARE(data.forecast[3], 1);
}

void TestReviewLog::lessonOfSoundCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("lesson");
    // "KZ1D" codes take the lesson from the two digits after the prefix: 07 gives 7, 20 gives 20;
    // "KZ1K" codes, kana codes and codes too short give 0.
    QTest::newRow("lesson 7") << "KZ1D0701012" << 7;
    QTest::newRow("lesson 20") << "KZ1D2002001" << 20;
    QTest::newRow("sentence") << "KZ1K0201003" << 0;
    QTest::newRow("kana") << "001" << 0;
    QTest::newRow("garbage") << "KZ1Dxx" << 0;
}

void TestReviewLog::lessonOfSoundCode()
{
    QFETCH(QString, code);
    QTEST(stats::lessonOfSoundCode(code), "lesson");
}

// An installed program keeps the log with the learner's data; a log an earlier version wrote
// beside the settings file is moved there with its answers, and never over a newer log.
void TestReviewLog::logMovesToTheDataFolderOnce()
{
    // The organization and application names form the "Hoshi/hoshi" subfolders, and the XDG
    // variables point the standard locations into the temporary folder.
    QTemporaryDir root;
    QCoreApplication::setOrganizationName(QStringLiteral("Hoshi"));
    QCoreApplication::setApplicationName(QStringLiteral("hoshi"));
    qputenv("XDG_CONFIG_HOME", root.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", root.filePath("share").toLocal8Bit());
    qputenv("XDG_CACHE_HOME", root.filePath("cache").toLocal8Bit());
    // A prefix with bin and share/hoshi/data lets decideDataLocation take the program for
    // installed, so the log belongs in the data folder.
    QVERIFY(QDir().mkpath(root.filePath("prefix/bin")));
    QVERIFY(QDir().mkpath(root.filePath("prefix/share/hoshi/data")));
    setDataLocation(decideDataLocation(QString(), QString(), root.filePath("prefix/bin")));

    const QString old = root.filePath("config/Hoshi/hoshi/ReviewLog.db");
    const QString moved = root.filePath("share/Hoshi/hoshi/ReviewLog.db");
    QVERIFY(QDir().mkpath(QFileInfo(old).absolutePath()));
    {
        ReviewLog log(old);
        log.open();
        log.append({"KZ1D0201001", words::drills::Recall, at(QDate(2026, 3, 1), 9), true, -1});
    }
    // Calling defaultLogPath() moves the old log when only the old one exists, and returns the new
    // path.
    QCOMPARE(defaultLogPath(), moved);
    QVERIFY(!QFileInfo::exists(old));
    {
        ReviewLog log(moved);
        log.open();
        QCOMPARE(log.answers().size(), 1);
        QCOMPARE(log.answers().first().item, QStringLiteral("KZ1D0201001"));
    }
    // A second old log does not replace the one in the data folder: both stay.
    {
        // Opening a log at the old path again creates a new file there while the data folder
        // already holds a log.
        ReviewLog log(old);
        log.open();
    }
    // With both present, defaultLogPath() keeps the data folder's log and leaves the old file in
    // place.
    QCOMPARE(defaultLogPath(), moved);
    QVERIFY(QFileInfo::exists(old));
    ReviewLog log(moved);
    log.open();
    QCOMPARE(log.answers().size(), 1);
}

HOSHI_TEST_GUILESS_MAIN(TestReviewLog)
#include "test_reviewlog.moc"
