// The text reader's logic without widgets: the auto-play cycle's steps, the button states,
// the parts of a lesson, the selection of its sentences and the decoded working table.

#include "TestMain.h"
#include "content/ConvertCode.h"
#include "content/Query.h"
#include "content/Sql.h"
#include "reading/CycleButtons.h"
#include "reading/TextLesson.h"

#include <QTest>

using namespace hoshi;
using namespace hoshi::reading;
using State = AutoPlayCycle::State;

// Checks the text reader's non-widget logic: the auto-play step sequence, button states, lesson
// parts, and the sentence query with its decoding into the working table. runCycle drives an
// AutoPlayCycle as the frame would, ending each reading and taking the step returned after the
// pause, and records each step as one letter. The selection test builds an in-memory source table
// whose fields are encoded with Key, runs selectSentences on a Query over it, and reads back what
// fillWorkingTable wrote into a second in-memory database. The metatype declarations let State and
// CycleButtons be used as data-driven test columns.
Q_DECLARE_METATYPE(hoshi::AutoPlayCycle::State)
Q_DECLARE_METATYPE(hoshi::reading::CycleButtons)

namespace {

// Runs a cycle over `rows` sentences from the first: every reading ends, the pause passes,
// and the step taken is noted ("A" read again, "N" next row, "F" first row, "S" stop).
QString runCycle(int readings, int rows, bool loop, int maxSteps)
{
    // The caller's row index is all the cycle is told about the position; it learns whether that
    // row is the last only through the first argument of afterPause.
    AutoPlayCycle cycle;
    cycle.start(readings);
    int row = 0;
    QString steps;
    // maxSteps bounds the run, because a looping cycle never returns Stop and would otherwise go
    // on for ever.
    while (steps.size() < maxSteps) {
        // Once the cycle has stopped it no longer accepts a reading's end, so the run ends here.
        // For example, "three readings, two rows" stops after its S step.
        if (!cycle.readingEnded())
            break;
        // For three readings over two rows without loop, the steps go A A N on row 0, then A A S
        // on the last row. That gives "AANAAS".
        switch (cycle.afterPause(row == rows - 1, loop, readings)) {
        case AutoPlayCycle::Step::Idle:
            // The '-' marks that no step was pending, so an Idle result is never mistaken for an
            // empty run.
            return steps + QLatin1Char('-');
        case AutoPlayCycle::Step::ReadAgain:
            steps += QLatin1Char('A');
            break;
        case AutoPlayCycle::Step::NextRow:
            ++row;
            steps += QLatin1Char('N');
            break;
        case AutoPlayCycle::Step::FirstRow:
            row = 0;
            steps += QLatin1Char('F');
            break;
        case AutoPlayCycle::Step::Stop:
            steps += QLatin1Char('S');
            break;
        }
    }
    // The loop reaches this return either after a Stop or when maxSteps letters have been
    // collected.
    return steps;
}

// The same key encodes the fields inserted into the source table and is passed to fillWorkingTable
// to decode them, so the two must match.
const QString Key = QStringLiteral("text-key");

} // namespace

class TestReadingLogic : public QObject
{
    Q_OBJECT

private slots:
    void cycleSteps_data();
    void cycleSteps();
    void pauseLeavesThePendingStepIdle();
    void buttons_data();
    void buttons();
    void parts_data();
    void parts();
    void selection_data();
    void selection();
};

void TestReadingLogic::cycleSteps_data()
{
    QTest::addColumn<int>("readings");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<QString>("steps");
    // Row 0 is read three times, which gives two A steps and then N. The last row, without loop,
    // gives A A S.
    QTest::newRow("three readings, two rows") << 3 << 2 << false << "AANAAS";
    // With loop on, the last row's third reading gives F instead of S, and reading starts again on
    // row 0.
    QTest::newRow("three readings, two rows, loop") << 3 << 2 << true << "AANAAFAA";
    QTest::newRow("one reading, three rows, loop") << 1 << 3 << true << "NNFNNF";
    QTest::newRow("one sentence") << 1 << 1 << false << "S";
    // With a single sentence it is both first and last, so each round is one A and then F back to
    // the same row.
    QTest::newRow("one sentence, loop") << 2 << 1 << true << "AFAF";
    // A count of 0 is treated as one reading per sentence: row 0 goes straight to N and row 1 to
    // S.
    QTest::newRow("count below one reads once") << 0 << 2 << false << "NS";
}

void TestReadingLogic::cycleSteps()
{
    QFETCH(int, readings);
    QFETCH(int, rows);
    QFETCH(bool, loop);
    QFETCH(QString, steps);
    // Passing the expected length as maxSteps cuts a looping cycle off exactly where the expected
    // string ends.
    QCOMPARE(runCycle(readings, rows, loop, int(steps.size())), steps);
}

void TestReadingLogic::pauseLeavesThePendingStepIdle()
{
    AutoPlayCycle cycle;
    cycle.start(2);
    // start arms the cycle, so the first reading's end is accepted at once.
    QVERIFY(cycle.readingEnded());
    cycle.pause();
    QCOMPARE(cycle.state(), State::Paused);
    // Pausing drops the step that was waiting on the pause, so when the pause ends nothing
    // happens.
    QCOMPARE(cycle.afterPause(false, false, 2), AutoPlayCycle::Step::Idle);
    QVERIFY(!cycle.readingEnded()); // a clip that ends now does not count
    // Resuming reads the sentence from its first reading.
    cycle.start(2);
    // A second start resets the count of readings left to the full count rather than continuing
    // the old one.
    QCOMPARE(cycle.readingsLeft(), 2);
    QVERIFY(cycle.readingEnded());
    QCOMPARE(cycle.afterPause(false, false, 2), AutoPlayCycle::Step::ReadAgain);
    // A reload ends a halted cycle but leaves a fresh one fresh.
    cycle.pause();
    // reloaded turns a paused cycle into Stopped, while a cycle that never started stays Ready.
    cycle.reloaded();
    QCOMPARE(cycle.state(), State::Stopped);
    AutoPlayCycle fresh;
    fresh.reloaded();
    QCOMPARE(fresh.state(), State::Ready);
}

void TestReadingLogic::buttons_data()
{
    // The expected struct is compared whole, so CycleButtons needs an equality operator as well as
    // the metatype declaration.
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("recNo");
    QTest::addColumn<int>("count");
    QTest::addColumn<CycleButtons>("expected");
    //                                      caption, start shown, enabled, pause, stop, prev, next, options
    QTest::newRow("loaded, first of four")
        << State::Ready << 1 << 4 << CycleButtons{"播 放", true, true, false, false, false, true, true};
    // With one sentence the first is also the last, so both previous and next are off.
    QTest::newRow("loaded, one sentence")
        << State::Ready << 1 << 1 << CycleButtons{"播 放", true, true, false, false, false, false, true};
    // Position 0 of 0 turns off the start button itself, though it is still shown and the options
    // stay available.
    QTest::newRow("empty selection") << State::Ready << 0 << 0
                                     << CycleButtons{"播 放", true, false, false, false, false, false, true};
    // While playing, the start button is hidden and the moves and options are disabled; only pause
    // and stop are usable.
    QTest::newRow("playing") << State::Playing << 2 << 4
                             << CycleButtons{"播放", false, true, true, true, false, false, false};
    // The Paused and Stopped states enable previous and next by position alone: previous is on
    // past row 1, and next is on before the last row.
    QTest::newRow("paused at the last")
        << State::Paused << 4 << 4 << CycleButtons{"继续", true, true, false, true, true, false, true};
    QTest::newRow("stopped in the middle")
        << State::Stopped << 2 << 4 << CycleButtons{"播放", true, true, false, false, true, true, true};
}

void TestReadingLogic::buttons()
{
    QFETCH(State, state);
    QFETCH(int, recNo);
    QFETCH(int, count);
    QFETCH(CycleButtons, expected);
    const CycleButtons b = cycleButtons(state, recNo, count);
    QCOMPARE(b.startCaption, expected.startCaption);
    // The caption is compared on its own first so that a mismatch shows both strings; the struct
    // comparison then covers the flags.
    QVERIFY(b == expected);
}

void TestReadingLogic::parts_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QStringList>("parts");
    QTest::addColumn<int>("all");
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("bar");
    // The last entry of each list is the all-parts choice, so allPartsIndex equals the number of
    // real parts.
    const QStringList two{"前文", "会话", "全部内容"};
    const QStringList three{"前文", "会话", "读解文", "全部内容"};
    QTest::newRow("lesson 2, 会话") << "Hoshi第2课" << two << 2 << 1 << "Hoshi第2课 会话";
    // On the all-parts index the bar shows only the lesson name, not the part name.
    QTest::newRow("lesson 5, all") << "Hoshi第5课" << two << 2 << 2 << "Hoshi第5课";
    QTest::newRow("lesson 6, 读解文") << "Hoshi第6课" << three << 3 << 2 << "Hoshi第6课 读解文";
    QTest::newRow("lesson 20, all") << "Hoshi第20课" << three << 3 << 3 << "Hoshi第20课";
    // Lessons without texts get no parts; allPartsIndex still returns 3, and part -1 leaves the
    // bar as the bare name.
    QTest::newRow("lesson 1 has no texts") << "Hoshi第1课" << QStringList() << 3 << -1 << "Hoshi第1课";
    QTest::newRow("lesson 21") << "Hoshi第21课" << QStringList() << 3 << -1 << "Hoshi第21课";
    // Only the exact number form is recognised, so a leading zero counts as an unknown lesson.
    QTest::newRow("not exact") << "Hoshi第02课" << QStringList() << 3 << -1 << "Hoshi第02课";
    QTest::newRow("other name") << "Lesson" << QStringList() << 3 << -1 << "Lesson";
}

void TestReadingLogic::parts()
{
    QFETCH(QString, lesson);
    QFETCH(QStringList, parts);
    QFETCH(int, all);
    QFETCH(int, part);
    QFETCH(QString, bar);
    QCOMPARE(textParts(lesson), parts);
    QCOMPARE(allPartsIndex(lesson), all);
    // QStringList::value returns an empty string for an index out of range, including -1, so rows
    // without parts pass an empty part name.
    QCOMPARE(lessonBarText(lesson, part, parts.value(part)), bar);
}

void TestReadingLogic::selection_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<int>("part");
    QTest::addColumn<QStringList>("codes");
    // Part 0 selects only rows tagged "前文" of lesson 2. That includes A3, whose Japanese text
    // cannot be decoded.
    QTest::newRow("one part") << "Hoshi第2课" << 0 << QStringList{"A1", "A3"};
    // Lesson 20's row begins with the same characters as lesson 2, yet it is excluded, so the
    // all-parts filter must match the lesson exactly rather than by prefix.
    QTest::newRow("all parts, not lesson 20") << "Hoshi第2课" << 2 << QStringList{"A1", "A2", "A3"};
    QTest::newRow("lesson 20") << "Hoshi第20课" << 3 << QStringList{"B1"};
    // The quote is matched as part of the name and does not widen the filter, so the selection
    // comes back empty.
    QTest::newRow("quote in the name") << "Hoshi第2课' or '1'='1" << 3 << QStringList{};
    // Part -1 applies no lesson filter, and the rows come back in insertion order.
    QTest::newRow("no part: no filter") << "Hoshi第1课" << -1 << QStringList{"A1", "A2", "B1", "A3"};
}

void TestReadingLogic::selection()
{
    QFETCH(QString, lesson);
    QFETCH(int, part);
    QFETCH(QStringList, codes);

    Database source = Database::memory(QStringLiteral("source"));
    source.exec(QStringLiteral(
        "create table KeWen (JuZi TEXT, JuYi TEXT, Lesson VARCHAR(50), SoundCode VARCHAR(50))"));
    // The single prepared statement is rebound and rerun for each row.
    Statement insert(source, QStringLiteral("insert into KeWen values (:jp, :cn, :lesson, :code)"));
    const struct
    {
        const char *jp, *cn, *lesson, *code;
    } rows[] = {{"これは本です。", "这是书。", "Hoshi第2课 前文", "A1"},
                {"はい。", "是的。", "Hoshi第2课 会话", "A2"},
                {"駅へ行きます。", "去车站。", "Hoshi第20课 前文", "B1"},
                {nullptr, "不能解读", "Hoshi第2课 前文", "A3"}};
    for (const auto &r : rows) {
        // A null Japanese text is stored as text that the decoder cannot read, to test the
        // undecodable case.
        insert.bindText(QStringLiteral("jp"), r.jp ? *EncodeJapaneseField(QString::fromUtf8(r.jp), Key)
                                                   : QStringLiteral("not hex"));
        insert.bindText(QStringLiteral("cn"), *EncodeChineseField(QString::fromUtf8(r.cn), Key));
        insert.bindText(QStringLiteral("lesson"), QString::fromUtf8(r.lesson));
        insert.bindText(QStringLiteral("code"), QString::fromUtf8(r.code));
        insert.run();
        // Resetting after each run lets the statement be bound and executed again on the next loop
        // pass.
        insert.reset();
    }

    Query query;
    query.setDatabase(&source);
    const QStringList parts = textParts(lesson);
    // parts.value(part) gives the part's name, or an empty string when the lesson has no parts.
    selectSentences(query, lesson, part, parts.value(part));
    query.open();
    Database memory = Database::memory();
    // The table already exists with a different column, which checks that the fill replaces it
    // rather than appending to it.
    memory.exec(QStringLiteral("create table TextTemp (x)")); // replaced by the fill
    // The return value is the number of rows written, which must equal the number of expected
    // codes.
    QCOMPARE(fillWorkingTable(query, memory, Key), int(codes.size()));

    Statement read(memory,
                   QStringLiteral("select ID, JuZi, JuYi, Lesson, SoundCode from TextTemp order by ID"));
    QStringList got;
    while (read.step()) {
        got << read.text(QStringLiteral("SoundCode"));
        // IDs are numbered from 1 in the order the rows were written, so the nth row read must
        // have ID n.
        QCOMPARE(read.integer(0), qint64(got.size()));
        if (got.last() == QStringLiteral("A1")) {
            QCOMPARE(read.text(QStringLiteral("JuZi")), QStringLiteral("これは本です。"));
            QCOMPARE(read.text(QStringLiteral("JuYi")), QStringLiteral("这是书。"));
            QCOMPARE(read.text(QStringLiteral("Lesson")), QStringLiteral("Hoshi第2课 前文"));
        } else if (got.last() == QStringLiteral("A3")) {
            // An undecodable sentence is listed with an empty text.
            QCOMPARE(read.text(QStringLiteral("JuZi")), QString());
            // The Chinese field still decodes, so only the Japanese text is lost and the row
            // itself is kept.
            QCOMPARE(read.text(QStringLiteral("JuYi")), QStringLiteral("不能解读"));
        }
    }
    QCOMPARE(got, codes);
}

HOSHI_TEST_GUILESS_MAIN(TestReadingLogic)
#include "test_readinglogic.moc"
