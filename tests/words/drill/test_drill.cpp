// The word drill machinery against the test course: loading, order, display texts, queue
// operations, typed answers and the unfinished-word store with its resume rules.

#include "TestHome.h"
#include "TestMain.h"

#include "app/Globals.h"
#include "app/MessageBox.h"
#include "app/SettingsFile.h"
#include "audio/AudioService.h"
#include "audio/SoundPlay.h"
#include "content/ContentDatabases.h"
#include "content/ProgramFolder.h"
#include "words/MessagePrompt.h"
#include "words/drill/TypedAnswer.h"
#include "words/drill/UnfinishedStore.h"
#include "words/drill/WordList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include <map>
#include <random>

using namespace hoshi;
using namespace hoshi::words;

// Registers WordFrameKind as a metatype so it can serve as a QTest data column in saveOnClose_data
// and resume_data.
Q_DECLARE_METATYPE(hoshi::words::WordFrameKind)

namespace {

// A private program folder with fresh databases and settings file.
struct Home
{
    // The member is built before the constructor body runs, so HOSHI_HOME already points at the
    // private folder when the databases are configured.
    TestHome home;
    Home()
    {
        // Connections left from an earlier case, which point into another folder, are closed
        // before the databases are set up under this home.
        ContentDatabases::instance().closeAll();
        ContentDatabases::instance().configure();
        openSettingsFile();
    }
    ~Home()
    {
        // The destructor body runs before `home` is destroyed, so the handler is cleared and the
        // databases are closed before HOSHI_HOME is restored and the temporary folder is removed.
        setMessageHandler({});
        ContentDatabases::instance().closeAll();
    }
};

// Answers every message box with `answer` and keeps what was asked.
struct Answerer
{
    QList<MessageRequest> asked;
    explicit Answerer(QMessageBox::StandardButton answer)
    {
        // The handler captures `this`, so the Answerer must outlive every message box it answers.
        // Its destructor clears the handler for that reason.
        setMessageHandler([this, answer](const MessageRequest &r) {
            asked << r;
            return answer;
        });
    }
    ~Answerer() { setMessageHandler({}); }
};

// The frames' prompt: the questions and notes go to the message boxes (and so to the Answerer).
words::MessagePrompt prompt;

// Reads each row by index, 0 to rowCount()-1. A null field becomes an empty string here, so use
// cursorRows where null and empty must differ.
QStringList column(const TableCursor &c, const QString &field)
{
    QStringList values;
    for (int r = 0; r < c.rowCount(); ++r)
        values << c.valueAt(r, field).toString();
    return values;
}

// partIndex defaults to 2, the third item. parts.value gives an empty name for an index outside
// the list, so partIndex -1 passes an empty part name. The last member is left default.
LoadRequest request(const QString &lesson, int partIndex = 2, bool random = false)
{
    const QStringList parts = lessonPartItems(lesson);
    return {lesson, partIndex, parts.value(partIndex), random, {}};
}

// Leaves `left` rows of lesson 5's five words (0: an empty selection).
void loadWithRowsLeft(TableCursor &wordTemp, int left)
{
    if (left == 0) {
        freshLoad(wordTemp, request(QStringLiteral("Hoshi第3课"), 0));
        return;
    }
    freshLoad(wordTemp, request(QStringLiteral("Hoshi第5课")));
    bool suppress = false;
    // A load leaves row 1 current, and removing a row makes the following row current, so words
    // leave from the front. With `left` = 2, words 1 to 3 of lesson 5 go and words 4 and 5 stay.
    while (wordTemp.rowCount() > left)
        removeOrRequeueCurrentWord(wordTemp, true, suppress);
    wordTemp.first();
}

// A frame's settings section and progress keys as the file spells them.
QString settingsSection(WordFrameKind kind)
{
    // Only the first-memorisation frame uses WordCJ; every other kind reads and writes WordFX.
    return kind == WordFrameKind::FirstMemorisation ? QStringLiteral("WordCJ") : QStringLiteral("WordFX");
}

namespace progresskey {
const QString FinishProgress = QStringLiteral("FinishProgress");
const QString UnfinishedWZ = QStringLiteral("UnfinishedWZ");
const QString ResidualRecordCount = QStringLiteral("ResidualRecordCount");
const QString RecordWZ = QStringLiteral("RecordWZ");
} // namespace progresskey

int key(WordFrameKind kind, const QString &name)
{
    // The default of -1 marks a key that was never written, as unwritableStoreSaysWhatAndWhere
    // relies on.
    return settings().ReadInteger(settingsSection(kind), name, -1);
}

void setSentinels(WordFrameKind kind)
{
    // Writes 77 to all four keys, so any key that saveOnClose leaves alone still reads 77
    // afterwards.
    for (const QString &k : {progresskey::FinishProgress, progresskey::UnfinishedWZ,
                             progresskey::ResidualRecordCount, progresskey::RecordWZ})
        settings().WriteInteger(settingsSection(kind), k, 77);
}

// Rows of a store table as "SoundCode/HanZi-or-<null>", -1 style empty list when missing.
QStringList storeRows(WordFrameKind kind, bool *exists)
{
    // A missing table gives an empty list with `*exists` false. Rows are in ID order. An SQL null
    // HanZi shows as "<null>", so it is not confused with empty text.
    Database &store = ContentDatabases::instance().database(dbname::UnFinished);
    *exists = store.tableExists(storeTable(kind));
    QStringList rows;
    if (!*exists)
        return rows;
    Statement st(store, QStringLiteral("select SoundCode, HanZi from ") + storeTable(kind)
                            + QStringLiteral(" order by ID"));
    while (st.step())
        rows << st.text(0) + QLatin1Char('/') + (st.isNull(1) ? QStringLiteral("<null>") : st.text(1));
    return rows;
}

// Uses the same "SoundCode/HanZi" form as storeRows, so a store table and a cursor can be compared
// directly.
QStringList cursorRows(const TableCursor &c)
{
    QStringList rows;
    for (int r = 0; r < c.rowCount(); ++r) {
        const QVariant h = c.valueAt(r, QStringLiteral("HanZi"));
        rows << c.valueAt(r, QStringLiteral("SoundCode")).toString() + QLatin1Char('/')
                    + (h.isNull() ? QStringLiteral("<null>") : h.toString());
    }
    return rows;
}

} // namespace

class TestDrill : public QObject
{
    Q_OBJECT
private slots:
    void partItems_data();
    void partItems();
    void filterShapes_data();
    void filterShapes();
    void loadDecodesInTextbookOrder();
    void randomOrderLoadsEveryWordOnce();
    void soundCodesLoadInTheirOrder();
    void drawOrderRule();
    void displayTexts_data();
    void displayTexts();
    void putBackAndRemove();
    void putBackOnlyWord();
    void typedAnswer_data();
    void typedAnswer();
    void feedbackSound();
    void saveOnClose_data();
    void saveOnClose();
    void resume_data();
    void resume();
    void missingStoreFallsBackToFreshLoad();
    void failedStoreCopyKeepsOldCopyAndKeys();
    void unwritableStoreSaysWhatAndWhere();
    void damagedStoreIsSetAsideOnce();
    void modeOnOpening_data();
    void modeOnOpening();
};

// Only lessons 1 and 5 have two items. Another case, a trailing blank and an unknown name all get
// the three-item list, so the lesson name must match exactly.
void TestDrill::partItems_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QStringList>("items");
    const QStringList two{QStringLiteral("单词1"), QStringLiteral("全部内容")};
    const QStringList three{QStringLiteral("单词1"), QStringLiteral("单词2"), QStringLiteral("全部内容")};
    QTest::newRow("lesson 1") << QStringLiteral("Hoshi第1课") << two;
    QTest::newRow("lesson 5") << QStringLiteral("Hoshi第5课") << two;
    QTest::newRow("lesson 2") << QStringLiteral("Hoshi第2课") << three;
    QTest::newRow("lesson 15") << QStringLiteral("Hoshi第15课") << three;
    QTest::newRow("case differs") << QStringLiteral("hoshi第1课") << three;
    QTest::newRow("trailing blank") << QStringLiteral("Hoshi第5课 ") << three;
    QTest::newRow("unknown") << QStringLiteral("whatever") << three;
}

void TestDrill::partItems()
{
    QFETCH(QString, lesson);
    QFETCH(QStringList, items);
    QCOMPARE(lessonPartItems(lesson), items);
}

void TestDrill::filterShapes_data()
{
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<int>("partIndex");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("lessons"); // distinct Lesson values, sorted
    // Lessons with two items store their words under the bare lesson name, and lessons with groups
    // store them under "lesson group". So lesson 1 group 1 finds "Hoshi第1课", while lesson 2 group
    // 2 finds only "Hoshi第2课 单词2".
    QTest::newRow("lesson 5, all") << QStringLiteral("Hoshi第5课") << 1 << 5
                                   << QStringList{QStringLiteral("Hoshi第5课")};
    QTest::newRow("lesson 1, group 1")
        << QStringLiteral("Hoshi第1课") << 0 << 6 << QStringList{QStringLiteral("Hoshi第1课")};
    QTest::newRow("lesson 2, all") << QStringLiteral("Hoshi第2课") << 2 << 8
                                   << QStringList{QStringLiteral("Hoshi第2课 单词1"),
                                                  QStringLiteral("Hoshi第2课 单词2")};
    QTest::newRow("lesson 2, group 2")
        << QStringLiteral("Hoshi第2课") << 1 << 4 << QStringList{QStringLiteral("Hoshi第2课 单词2")};
    QTest::newRow("lesson 20, group 1")
        << QStringLiteral("Hoshi第20课") << 0 << 2 << QStringList{QStringLiteral("Hoshi第20课 单词1")};
    QTest::newRow("no words") << QStringLiteral("Hoshi第7课") << 1 << 0 << QStringList{};
    // Part index -1 gives an empty part name. The expected result is all 27 course words, spread
    // over eight Lesson values.
    QTest::newRow("no part") << QStringLiteral("Hoshi第2课") << -1 << 27
                             << QStringList{
                                    QStringLiteral("Hoshi第1课"),        QStringLiteral("Hoshi第20课 单词1"),
                                    QStringLiteral("Hoshi第20课 单词2"), QStringLiteral("Hoshi第2课 单词1"),
                                    QStringLiteral("Hoshi第2课 单词2"),  QStringLiteral("Hoshi第5课"),
                                    QStringLiteral("Hoshi第6课 单词1"),  QStringLiteral("Hoshi第6课 单词2")};
    // Lesson names that carry quotes must match no rows rather than widen the selection.
    QTest::newRow("quote, all") << QStringLiteral("Hoshi第2课' or '1'='1") << 2 << 0 << QStringList{};
    QTest::newRow("quote, group") << QStringLiteral("x' or Lesson like '%") << 0 << 0 << QStringList{};
}

void TestDrill::filterShapes()
{
    QFETCH(QString, lesson);
    QFETCH(int, partIndex);
    QFETCH(int, rows);
    QFETCH(QStringList, lessons);
    Home home;
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    const LoadResult r = freshLoad(wordTemp, request(lesson, partIndex));
    QCOMPARE(r.wordCount, rows);
    QCOMPARE(wordTemp.rowCount(), rows);
    QStringList got = column(wordTemp, QStringLiteral("Lesson"));
    // Duplicates are removed and the list is sorted, so the check covers only which lessons were
    // loaded, not their order or count.
    got.removeDuplicates();
    got.sort();
    QCOMPARE(got, lessons);
}

void TestDrill::loadDecodesInTextbookOrder()
{
    Home home;
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    // The spy is attached before the load, so it catches the single afterScroll that the load ends
    // with.
    QSignalSpy scrolled(&wordTemp, &TableCursor::afterScroll);
    const LoadResult r = freshLoad(wordTemp, request(QStringLiteral("Hoshi第1课"), 1));
    QCOMPARE(r.wordCount, 6);
    // Without random order, `order` lists the source rows 1 to 6 as loaded, which is textbook
    // order.
    QCOMPARE(r.order, (QStringList{"1", "2", "3", "4", "5", "6"}));
    QCOMPARE(wordTemp.fieldNames(), (QStringList{"ID", "JapaneseFull", "HanZi", "JiaMing", "Roma", "CiXing",
                                                 "CiYi", "Lesson", "SoundCode", "GD_Flag"}));
    QCOMPARE(wordTemp.recNo(), 1);
    QCOMPARE(scrolled.count(), 1);
    QCOMPARE(column(wordTemp, "SoundCode"), (QStringList{"KZ1D0101001", "KZ1D0101002", "KZ1D0101003",
                                                         "KZ1D0101004", "KZ1D0101005", "KZ1D0101006"}));

    // Row 1: every field decoded or copied.
    QCOMPARE(wordTemp.text("JapaneseFull"), QStringLiteral("私"));
    QCOMPARE(wordTemp.text("HanZi"), QStringLiteral("私"));
    QCOMPARE(wordTemp.text("JiaMing"), QStringLiteral("わたし"));
    QCOMPARE(wordTemp.text("Roma"), QStringLiteral("watashi"));
    QCOMPARE(wordTemp.text("CiXing"), QStringLiteral("代"));
    QCOMPARE(wordTemp.text("CiYi"), QStringLiteral("我"));
    QCOMPARE(wordTemp.text("Lesson"), QStringLiteral("Hoshi第1课"));
    QCOMPARE(column(wordTemp, "GD_Flag"), QStringList(6, QStringLiteral("0")));
    // A kana-only word: HanZi stays null and the full form is the kana.
    QVERIFY(wordTemp.valueAt(1, "HanZi").isNull());
    QCOMPARE(wordTemp.valueAt(1, "JapaneseFull").toString(), QStringLiteral("あなた"));
    // A word without part of speech keeps it null.
    QVERIFY(wordTemp.valueAt(4, "CiXing").isNull());
    QCOMPARE(wordTemp.valueAt(4, "CiYi").toString(), QStringLiteral("是，对"));

    // A second load replaces the table.
    QCOMPARE(freshLoad(wordTemp, request(QStringLiteral("Hoshi第5课"))).wordCount, 5);
    QCOMPARE(wordTemp.rowCount(), 5);
    QCOMPARE(wordTemp.text("JapaneseFull"), QStringLiteral("一"));
}

void TestDrill::soundCodesLoadInTheirOrder()
{
    Home home;
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    // Words of several lessons in the given order; a code the course lacks is left out and
    // random order does not apply.
    LoadRequest due = request(QStringLiteral("Hoshi第1课"), 2, true);
    due.soundCodes = QStringList{"KZ1D0201003", "KZ1D9999001", "KZ1D0101002", "KZ1D0501001"};
    const LoadResult r = freshLoad(wordTemp, due);
    // Three of the four codes are loaded. KZ1D9999001 is dropped, and the others keep the given
    // order even though the request asks for random order.
    QCOMPARE(r.wordCount, 3);
    QCOMPARE(column(wordTemp, "SoundCode"), (QStringList{"KZ1D0201003", "KZ1D0101002", "KZ1D0501001"}));
    QCOMPARE(wordTemp.text("JiaMing"), QStringLiteral("ざっし"));

    // An explicitly empty code list loads nothing and leaves the table empty; it does not fall
    // back to the lesson's words.
    due.soundCodes = QStringList();
    QCOMPARE(freshLoad(wordTemp, due).wordCount, 0);
    QCOMPARE(wordTemp.rowCount(), 0);
}

void TestDrill::randomOrderLoadsEveryWordOnce()
{
    Home home;
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    // A textbook-order load gives the reference codes, so each random load can be mapped back to
    // its source rows.
    freshLoad(wordTemp, request(QStringLiteral("Hoshi第2课")));
    const QStringList textbook = column(wordTemp, "SoundCode");

    QSet<QStringList> orders;
    for (int i = 0; i < 8; ++i) {
        const LoadResult r = freshLoad(wordTemp, request(QStringLiteral("Hoshi第2课"), 2, true));
        QCOMPARE(r.wordCount, 8);
        QStringList sorted = r.order;
        // Sorted by numeric value, so the check is that the order is a permutation of 1 to 8.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(sorted, (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
        // Row k of the table is source row order[k].
        const QStringList codes = column(wordTemp, "SoundCode");
        // order[k] is a 1-based source row. For example, order[0] = "5" means the first row now
        // holds the textbook's fifth word.
        for (int k = 0; k < 8; ++k)
            QCOMPARE(codes[k], textbook[r.order[k].toInt() - 1]);
        orders.insert(r.order);
    }
    // With 8! = 40320 possible orders, eight identical draws from a fair shuffle are practically
    // impossible, so this catches a fixed order.
    QVERIFY2(orders.size() > 1, "every random load drew the same order");
}

void TestDrill::drawOrderRule()
{
    // Without random order the result is 1 to N, and N = 0 gives an empty list either way.
    QCOMPARE(drawOrder(4, false), (QStringList{"1", "2", "3", "4"}));
    QCOMPARE(drawOrder(0, true), QStringList{});

    // Draws are made over N and redrawn while not below the numbers left.
    QList<int> script{2, 2, 0, 1, 0};
    QList<int> bounds;
    // Trace: the numbers left are {1,2,3}. Draw 2 takes "3", leaving {1,2}. Draw 2 is not below 2,
    // so it is redrawn; draw 0 takes "1", leaving {2}. Draw 1 is not below 1, so it is redrawn;
    // draw 0 takes "2". That is five draws, each bounded by 3.
    const QStringList order = drawOrder(3, true, [&](int bound) {
        bounds << bound;
        return script.takeFirst();
    });
    QCOMPARE(order, (QStringList{"3", "1", "2"}));
    QCOMPARE(bounds, (QList<int>{3, 3, 3, 3, 3}));

    // Every permutation of three is equally likely (fixed seed; chi-square, 5 degrees of freedom).
    std::mt19937 engine(12345);
    const RandomSource random = [&](int bound) {
        return std::uniform_int_distribution<int>(0, bound - 1)(engine);
    };
    std::map<QStringList, int> counts;
    // There are 6000 draws over six permutations, so each count is expected to be 1000. The
    // chi-square statistic sums (n-1000)²/1000 over the six counts.
    const int draws = 6000;
    for (int i = 0; i < draws; ++i)
        ++counts[drawOrder(3, true, random)];
    QCOMPARE(int(counts.size()), 6);
    double chi2 = 0;
    for (const auto &[perm, n] : counts)
        chi2 += (n - draws / 6.0) * (n - draws / 6.0) / (draws / 6.0);
    // 20.5 is about the 0.999 quantile of chi-square with five degrees of freedom. With the fixed
    // seed the outcome is the same on every run.
    QVERIFY2(chi2 < 20.5, qPrintable(QString::number(chi2))); // p < 0.001
}

void TestDrill::displayTexts_data()
{
    QTest::addColumn<QVariant>("hanZi");
    QTest::addColumn<QVariant>("jiaMing");
    QTest::addColumn<QVariant>("ciXing");
    QTest::addColumn<QVariant>("ciYi");
    QTest::addColumn<QVariant>("roma");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("resumed");
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("meaning");
    QTest::addColumn<QString>("romaText");
    const QVariant null;
    // With kanji, the word shows as "kanji (kana)", the resumed form uses 『』 brackets, and the
    // headword is the kanji alone. A part of speech is prefixed as "[代]".
    QTest::newRow("kanji, part of speech") << QVariant("私") << QVariant("わたし") << QVariant("代")
                                           << QVariant("我") << QVariant("watashi") << "私 (わたし)"
                                           << "私 『わたし』"
                                           << "私"
                                           << "[代] 我"
                                           << "watashi";
    // A null HanZi leaves the kana alone in every form, and a null part of speech drops the
    // bracket prefix.
    QTest::newRow("kana only, no part of speech")
        << null << QVariant("はい") << null << QVariant("是") << QVariant("hai") << "はい"
        << "はい"
        << "はい"
        << "是"
        << "hai";
    // A null meaning shows as "无", and a null romaji as empty text.
    QTest::newRow("no meaning, no roma")
        << QVariant("本") << QVariant("ほん") << QVariant("名") << null << null << "本 (ほん)"
        << "本 『ほん』"
        << "本"
        << "无"
        << "";
    // An empty HanZi still counts as present, so the kana is bracketed after nothing. An empty
    // meaning stays empty instead of becoming "无".
    QTest::newRow("empty kanji is not null")
        << QVariant("") << QVariant("ほん") << null << QVariant("") << null << " (ほん)"
        << " 『ほん』"
        << ""
        << ""
        << "";
}

void TestDrill::displayTexts()
{
    QFETCH(QVariant, hanZi);
    QFETCH(QVariant, jiaMing);
    QFETCH(QVariant, ciXing);
    QFETCH(QVariant, ciYi);
    QFETCH(QVariant, roma);
    QTEST(wordText(hanZi, jiaMing), "word");
    QTEST(resumedWordText(hanZi, jiaMing), "resumed");
    QTEST(headwordText(hanZi, jiaMing), "headword");
    QTEST(meaningText(ciXing, ciYi), "meaning");
    QTEST(romaText(roma), "romaText");
}

void TestDrill::putBackAndRemove()
{
    Home home;
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    freshLoad(wordTemp, request(QStringLiteral("Hoshi第1课")));
    bool suppress = false;
    // What the frame's after-scroll handler would see: the flag and the current word.
    QList<QPair<bool, QString>> seen;
    // Records the suppress flag and the current word on each scroll, which is what a frame's
    // after-scroll handler would act on.
    connect(&wordTemp, &TableCursor::afterScroll, this, [&] {
        seen.append({suppress, wordTemp.text("SoundCode")});
    });

    // Put back the kana-only word of row 2: it goes to the end, nulls kept, row 1 shown.
    wordTemp.moveTo(2);
    // The highest ID before the put-back lets the check below confirm that the word was inserted
    // again under a new, larger ID.
    const qint64 maxId = column(wordTemp, "ID").last().toLongLong();
    seen.clear();
    removeOrRequeueCurrentWord(wordTemp, false, suppress);
    QVERIFY(!suppress);
    QCOMPARE(column(wordTemp, "SoundCode"), (QStringList{"KZ1D0101001", "KZ1D0101003", "KZ1D0101004",
                                                         "KZ1D0101005", "KZ1D0101006", "KZ1D0101002"}));
    QCOMPARE(wordTemp.recNo(), 1);
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), qMakePair(false, QStringLiteral("KZ1D0101001")));
    // Every move except the last must happen with `suppress` set, and the flag is cleared again
    // before the final showing of row 1.
    for (int i = 0; i < seen.size() - 1; ++i)
        QVERIFY2(seen[i].first, "a move during the put-back was not suppressed");
    QVERIFY(wordTemp.valueAt(5, "HanZi").isNull());
    QVERIFY(wordTemp.valueAt(5, "ID").toLongLong() > maxId);
    QCOMPARE(wordTemp.valueAt(5, "JapaneseFull").toString(), QStringLiteral("あなた"));
    QCOMPARE(wordTemp.valueAt(5, "GD_Flag").toString(), QStringLiteral("0"));

    // A mark survives a put-back; a null part of speech too.
    wordTemp.moveTo(4); // はい, no part of speech
    wordTemp.setValue("GD_Flag", "1");
    removeOrRequeueCurrentWord(wordTemp, false, suppress);
    QCOMPARE(wordTemp.valueAt(5, "SoundCode").toString(), QStringLiteral("KZ1D0101005"));
    QCOMPARE(wordTemp.valueAt(5, "GD_Flag").toString(), QStringLiteral("1"));
    QVERIFY(wordTemp.valueAt(5, "CiXing").isNull());

    // Remove in the middle: the following row becomes current.
    wordTemp.moveTo(2);
    seen.clear();
    removeOrRequeueCurrentWord(wordTemp, true, suppress);
    QCOMPARE(wordTemp.rowCount(), 5);
    QCOMPARE(wordTemp.recNo(), 2);
    QCOMPARE(seen, (QList<QPair<bool, QString>>{{false, "KZ1D0101004"}}));

    // Remove the last row: the new last row becomes current.
    wordTemp.last();
    seen.clear();
    removeOrRequeueCurrentWord(wordTemp, true, suppress);
    QCOMPARE(wordTemp.rowCount(), 4);
    QCOMPARE(wordTemp.recNo(), 4);
    QCOMPARE(seen, (QList<QPair<bool, QString>>{{false, "KZ1D0101002"}}));
}

void TestDrill::putBackOnlyWord()
{
    Home home;
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    // Group 1 of lesson 6 holds two words, so one removal leaves a single word.
    freshLoad(wordTemp, request(QStringLiteral("Hoshi第6课"), 0)); // two words
    bool suppress = false;
    removeOrRequeueCurrentWord(wordTemp, true, suppress);
    QCOMPARE(wordTemp.rowCount(), 1);
    const QString word = wordTemp.text("SoundCode");

    QSignalSpy scrolled(&wordTemp, &TableCursor::afterScroll);
    bool shownUnsuppressed = false;
    // Putting back the only word must still show it, with `suppress` clear at least once.
    connect(&wordTemp, &TableCursor::afterScroll, this,
            [&] { shownUnsuppressed = shownUnsuppressed || !suppress; });
    removeOrRequeueCurrentWord(wordTemp, false, suppress);
    QCOMPARE(wordTemp.rowCount(), 1);
    QCOMPARE(wordTemp.recNo(), 1);
    QCOMPARE(wordTemp.text("SoundCode"), word);
    QVERIFY(shownUnsuppressed);

    // Removing the only word empties the table; further calls do nothing.
    removeOrRequeueCurrentWord(wordTemp, true, suppress);
    QCOMPARE(wordTemp.rowCount(), 0);
    removeOrRequeueCurrentWord(wordTemp, false, suppress);
    removeOrRequeueCurrentWord(wordTemp, true, suppress);
    QCOMPARE(wordTemp.rowCount(), 0);
    QVERIFY(!suppress);
}

void TestDrill::typedAnswer_data()
{
    // A word counts as answered right when the typed text, trimmed of ASCII blanks only, equals
    // its full form or its kana exactly, with no case or width folding. Text that is empty after
    // trimming is not checked.
    QTest::addColumn<int>("row"); // 1: 私/わたし, 2: kana only あなた, 3: Tシャツ/てぃーしゃつ
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<bool>("right");
    QTest::newRow("kanji") << 1 << "私" << true << true;
    QTest::newRow("blanks around") << 1 << " \t私 \r\n" << true << true;
    QTest::newRow("kana for a kanji word") << 1 << "わたし" << true << true;
    QTest::newRow("romaji refused") << 1 << "watashi" << true << false;
    QTest::newRow("ideographic space is not a blank") << 1 << "私\u3000" << true << false;
    QTest::newRow("blank inside") << 1 << "わ たし" << true << false;
    QTest::newRow("empty") << 1 << "" << false << false;
    QTest::newRow("only blanks") << 1 << " \t " << false << false;
    QTest::newRow("kana-only word") << 2 << "あなた" << true << true;
    QTest::newRow("kana-only word, romaji") << 2 << "anata" << true << false;
    QTest::newRow("case sensitive") << 3 << "tシャツ" << true << false;
    QTest::newRow("exact with latin") << 3 << "Tシャツ" << true << true;
    QTest::newRow("no width folding") << 3 << "Ｔシャツ" << true << false;
}

void TestDrill::typedAnswer()
{
    QFETCH(int, row);
    QFETCH(QString, typed);
    QFETCH(bool, checked);
    QFETCH(bool, right);
    Home home;
    // With Sound_TS off, feedbackSoundFile returns empty (see feedbackSound), so checking an
    // answer plays nothing.
    settings().WriteBool("System", "Sound_TS", false);
    Database &memory = ContentDatabases::instance().database(dbname::Memory);
    // The table is recreated empty and filled with only the three fields the check reads.
    recreateWordTemp(memory);
    memory.exec(QStringLiteral(
        "insert into WordTemp (JapaneseFull, HanZi, JiaMing) values ('私', '私', 'わたし');"
        "insert into WordTemp (JapaneseFull, HanZi, JiaMing) values ('あなた', null, 'あなた');"
        "insert into WordTemp (JapaneseFull, HanZi, JiaMing) values ('Tシャツ', 'Tシャツ', "
        "'てぃーしゃつ');"));
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    wordTemp.open();
    wordTemp.moveTo(row);

    const AnswerDecision d = checkTypedAnswer(typed, wordTemp, nullptr);
    QCOMPARE(d.checked, checked);
    if (!checked)
        return;
    QCOMPARE(d.right, right);
    QVERIFY(!d.drillEnded);
    // A right answer waits 1500 ms before moving on, and a wrong one 3500 ms.
    QCOMPARE(d.resultInterval, right ? 1500 : 3500);

    // The last remaining word ends the drill whatever the answer.
    const QString word = wordTemp.text("JapaneseFull");
    bool suppress = false;
    // The loop walks from the last row down, so removing a row never shifts a row still to be
    // visited. For row 1 it removes rows 3 and 2 and keeps only 私.
    for (int r = wordTemp.rowCount(); r >= 1; --r) {
        if (wordTemp.valueAt(r - 1, "JapaneseFull").toString() != word) {
            wordTemp.moveTo(r);
            removeOrRequeueCurrentWord(wordTemp, true, suppress);
        }
    }
    QCOMPARE(wordTemp.rowCount(), 1);
    const AnswerDecision last = checkTypedAnswer(typed, wordTemp, nullptr);
    QVERIFY(last.drillEnded);
}

void TestDrill::feedbackSound()
{
    Home home;
    // With Sound_TS at its default, the files resolve to ok.wav and no.wav in the program folder.
    QCOMPARE(feedbackSoundFile(true), programPath("ok.wav"));
    QCOMPARE(feedbackSoundFile(false), programPath("no.wav"));

    AudioService audio;
    SoundPlay &player = audio.player();
    playFeedbackSound(true, audio);
    QCOMPARE(player.GetPlayerStatus(3), 1);
    QCOMPARE(player.GetPlayerStatus(2), 0);
    // The sound is stopped so that the later check of the same status reads only what the next
    // call does.
    player.StopSound(3);

    settings().WriteBool("System", "Sound_TS", false);
    QCOMPARE(feedbackSoundFile(true), QString());
    playFeedbackSound(false, audio);
    QCOMPARE(player.GetPlayerStatus(3), 0);

    settings().WriteBool("System", "Sound_TS", true);
    // With no.wav gone, only the wrong-answer file resolves empty. Each file is looked up on its
    // own.
    QVERIFY(QFile::remove(programPath("no.wav")));
    QCOMPARE(feedbackSoundFile(false), QString());
    QCOMPARE(feedbackSoundFile(true), programPath("ok.wav"));
}

void TestDrill::saveOnClose_data()
{
    QTest::addColumn<WordFrameKind>("kind");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("left");    // words left (0: an empty selection)
    QTest::addColumn<int>("current"); // current row when closing
    QTest::addColumn<QStringList>("pending");
    // With words left, the frame writes UnfinishedWZ for its mode, FinishProgress 1 and the count
    // left. An empty selection writes the next value of UnfinishedWZ (4 wraps to 1 for first
    // memorisation, 3 to 1 for review), FinishProgress 0 and count 0, and creates no store table.
    QTest::addColumn<QList<int>>(
        "keys"); // UnfinishedWZ, FinishProgress, ResidualRecordCount, RecordWZ (77: untouched)
    QTest::addColumn<bool>("stored");
    const auto cj = WordFrameKind::FirstMemorisation;
    const auto fx = WordFrameKind::Review;
    const QStringList none;
    // Browsing writes no key and no store.
    QTest::newRow("browse") << cj << cjmode::Browse << 5 << 1 << none << QList<int>{77, 77, 77, 77} << false;
    // Follow-read writes the current row (3) to RecordWZ instead of a count of words left.
    QTest::newRow("follow-read") << cj << cjmode::FollowRead << 5 << 3 << none << QList<int>{2, 1, 77, 3}
                                 << true;
    QTest::newRow("follow-read, empty")
        << cj << cjmode::FollowRead << 0 << 1 << none << QList<int>{3, 0, 0, 77} << false;
    QTest::newRow("word-by-word") << cj << cjmode::WordByWord << 3 << 1 << none << QList<int>{3, 1, 3, 77}
                                  << true;
    QTest::newRow("word-by-word, empty")
        << cj << cjmode::WordByWord << 0 << 1 << none << QList<int>{4, 0, 0, 77} << false;
    QTest::newRow("spelling") << cj << cjmode::Spelling << 1 << 1 << none << QList<int>{4, 1, 1, 77} << true;
    QTest::newRow("spelling, empty") << cj << cjmode::Spelling << 0 << 1 << none << QList<int>{1, 0, 0, 77}
                                     << false;
    QTest::newRow("recall") << fx << fxmode::Recall << 2 << 1 << none << QList<int>{1, 1, 2, 77} << true;
    QTest::newRow("recall, empty") << fx << fxmode::Recall << 0 << 1 << none << QList<int>{2, 0, 0, 77}
                                   << false;
    // Listen-and-choose also writes its pending questions, here "3" then "1".
    QTest::newRow("listen-and-choose")
        << fx << fxmode::ListenChoose << 5 << 1 << QStringList{"3", "1"} << QList<int>{2, 1, 2, 77} << true;
    QTest::newRow("listen-and-choose, empty")
        << fx << fxmode::ListenChoose << 0 << 1 << none << QList<int>{3, 0, 0, 77} << false;
    QTest::newRow("dictation") << fx << fxmode::Dictation << 4 << 1 << none << QList<int>{3, 1, 4, 77}
                               << true;
    QTest::newRow("dictation, empty")
        << fx << fxmode::Dictation << 0 << 1 << none << QList<int>{1, 0, 0, 77} << false;
}

void TestDrill::saveOnClose()
{
    QFETCH(WordFrameKind, kind);
    QFETCH(int, mode);
    QFETCH(int, left);
    QFETCH(int, current);
    QFETCH(QStringList, pending);
    QFETCH(QList<int>, keys);
    QFETCH(bool, stored);
    Home home;
    setSentinels(kind);
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    loadWithRowsLeft(wordTemp, left);
    wordTemp.moveTo(current);

    // The global `prompt` passes any question or note to the message boxes; with no Answerer
    // installed, nothing is recorded.
    words::saveOnClose(kind, mode, wordTemp, prompt, pending);

    QCOMPARE((QList<int>{key(kind, progresskey::UnfinishedWZ), key(kind, progresskey::FinishProgress),
                         key(kind, progresskey::ResidualRecordCount), key(kind, progresskey::RecordWZ)}),
             keys);
    bool exists = false;
    const QStringList rows = storeRows(kind, &exists);
    QCOMPARE(exists, stored);
    // The store keeps exactly the cursor's rows, in ID order, with nulls kept.
    if (stored)
        QCOMPARE(rows, cursorRows(wordTemp));
    // The other frame's store table is never touched.
    const auto other =
        kind == WordFrameKind::Review ? WordFrameKind::FirstMemorisation : WordFrameKind::Review;
    storeRows(other, &exists);
    QVERIFY(!exists);

    QFile file(pendingQuestionsFile());
    if (!pending.isEmpty()) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file has one question per line, each ended by CRLF, in Latin-1. For example,
        // {"3","1"} gives "3\r\n1\r\n".
        QCOMPARE(file.readAll(), pending.join("\r\n").toLatin1() + "\r\n");
    } else {
        // Without pending questions no file is written. Each case starts from a fresh home, so
        // none exists from before.
        QVERIFY(!file.exists());
    }
}

void TestDrill::resume_data()
{
    QTest::addColumn<WordFrameKind>("kind");
    QTest::addColumn<int>("mode");    // closed and reopened in this mode
    QTest::addColumn<int>("left");    // words left when closing
    QTest::addColumn<int>("current"); // current row when closing
    QTest::addColumn<QStringList>("pending");
    QTest::addColumn<bool>("yes");
    QTest::addColumn<QString>("question"); // empty: nothing asked
    QTest::addColumn<bool>("restored");
    QTest::addColumn<int>("recCount");
    QTest::addColumn<int>("recordWZ"); // WordCJ/RecordWZ afterwards
    const auto cj = WordFrameKind::FirstMemorisation;
    const auto fx = WordFrameKind::Review;
    const QStringList none;
    // Spelling and recall ask with the count whenever words are left. Declining gives a fresh load
    // of all five words.
    QTest::newRow("spelling, 1 left, yes") << cj << cjmode::Spelling << 1 << 1 << none << true
                                           << "上次有 1 个单词未学完，是否要继续学完吗？" << true << 1 << 0;
    QTest::newRow("spelling, 2 left, no") << cj << cjmode::Spelling << 2 << 1 << none << false
                                          << "上次有 2 个单词未学完，是否要继续学完吗？" << false << 5 << 0;
    // Word-by-word with three left and listen-and-choose with four pending questions are loaded
    // fresh without asking. Five left, or five pending, are offered.
    QTest::newRow("word-by-word, 3 left: not asked")
        << cj << cjmode::WordByWord << 3 << 1 << none << true << "" << false << 5 << 0;
    QTest::newRow("word-by-word, 5 left, yes")
        << cj << cjmode::WordByWord << 5 << 1 << none << true << "上次有 5 个单词未学完，是否要继续学完吗？"
        << true << 5 << 0;
    // Follow-read asks without a count, and accepting brings back the closing row through
    // restoreRow, with RecordWZ left at 3.
    QTest::newRow("follow-read, yes keeps row") << cj << cjmode::FollowRead << 4 << 3 << none << true
                                                << "上次未学完，是否要接着继续学完吗？" << true << 4 << 3;
    QTest::newRow("follow-read, no") << cj << cjmode::FollowRead << 4 << 3 << none << false
                                     << "上次未学完，是否要接着继续学完吗？" << false << 5 << 0;
    // Review frames never write WordCJ/RecordWZ... more precisely, their RecordWZ key reads -1,
    // never written.
    QTest::newRow("recall, 1 left") << fx << fxmode::Recall << 1 << 1 << none << true
                                    << "上次有 1 个单词未学完，是否要继续学完吗？" << true << 1 << -1;
    QTest::newRow("listen-and-choose, 4 pending: not asked")
        << fx << fxmode::ListenChoose << 5 << 1 << QStringList{"1", "2", "4", "5"} << true << "" << false << 5
        << -1;
    QTest::newRow("listen-and-choose, 5 pending, yes")
        << fx << fxmode::ListenChoose << 5 << 1 << QStringList{"5", "4", "3", "2", "1"} << true
        << "上次有 5 个单词未学完，是否要继续学完吗？" << true << 5 << -1;
    QTest::newRow("dictation, 3 left") << fx << fxmode::Dictation << 3 << 1 << none << true
                                       << "上次有 3 个单词未学完，是否要继续学完吗？" << true << 3 << -1;
}

void TestDrill::resume()
{
    QFETCH(WordFrameKind, kind);
    QFETCH(int, mode);
    QFETCH(int, left);
    QFETCH(int, current);
    QFETCH(QStringList, pending);
    QFETCH(bool, yes);
    QFETCH(QString, question);
    QFETCH(bool, restored);
    QFETCH(int, recCount);
    QFETCH(int, recordWZ);
    Home home;
    QStringList kept;
    {
        TableCursor wordTemp(dbname::Memory, WordTempTable);
        loadWithRowsLeft(wordTemp, left);
        wordTemp.moveTo(current);
        kept = cursorRows(wordTemp);
        words::saveOnClose(kind, mode, wordTemp, prompt, pending);
    }
    // A new run of the program.
    ContentDatabases::instance().closeAll();
    ContentDatabases::instance().configure();
    openSettingsFile();
    // A frame reopened after the save starts in the mode it was closed in.
    QCOMPARE(words::modeOnOpening(kind, prompt).mode, mode);

    Answerer answerer(yes ? QMessageBox::Yes : QMessageBox::No);
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    const LoadOutcome out = loadWords(kind, mode, wordTemp, request(QStringLiteral("Hoshi第5课")), prompt);

    if (question.isEmpty()) {
        QCOMPARE(answerer.asked.size(), 0);
    } else {
        QCOMPARE(answerer.asked.size(), 1);
        QCOMPARE(answerer.asked[0].caption, QStringLiteral("提示"));
        QCOMPARE(answerer.asked[0].text, question);
        QCOMPARE(answerer.asked[0].icon, QMessageBox::Question);
        QCOMPARE(answerer.asked[0].buttons, QMessageBox::Yes | QMessageBox::No);
    }
    QCOMPARE(out.restored, restored);
    QCOMPARE(out.wordCount, recCount);
    QCOMPARE(wordTemp.rowCount(), recCount);
    QCOMPARE(wordTemp.recNo(), 1);
    if (restored) {
        // A restored load brings back the saved rows unchanged and reports no draw order; a fresh
        // load of lesson 5 reports five.
        QCOMPARE(cursorRows(wordTemp), kept); // done = wordCount - rows = 0
        QVERIFY(out.order.isEmpty());
    } else {
        QCOMPARE(out.order.size(), 5);
    }
    if (restored && kind == WordFrameKind::Review && mode == fxmode::ListenChoose)
        QCOMPARE(out.pendingQuestions, pending);
    if (restored && kind == WordFrameKind::FirstMemorisation && mode == cjmode::FollowRead)
        QCOMPARE(out.restoreRow, current);

    // The offer is made once.
    QCOMPARE(key(kind, progresskey::UnfinishedWZ), 1);
    QCOMPARE(key(kind, progresskey::FinishProgress), 0);
    QCOMPARE(key(kind, progresskey::ResidualRecordCount), 0);
    QCOMPARE(key(kind, progresskey::RecordWZ), recordWZ);
    const int asked = answerer.asked.size();
    // A second load of the same frame asks nothing more.
    loadWords(kind, mode, wordTemp, request(QStringLiteral("Hoshi第5课")), prompt);
    QCOMPARE(answerer.asked.size(), asked);
}

void TestDrill::missingStoreFallsBackToFreshLoad()
{
    Home home;
    const auto cj = WordFrameKind::FirstMemorisation;
    const auto fx = WordFrameKind::Review;
    {
        TableCursor wordTemp(dbname::Memory, WordTempTable);
        loadWithRowsLeft(wordTemp, 2);
        words::saveOnClose(cj, cjmode::Spelling, wordTemp, prompt);
        loadWithRowsLeft(wordTemp, 5);
        words::saveOnClose(fx, fxmode::ListenChoose, wordTemp, prompt, {"1", "2", "3", "4", "5"});
    }
    // The settings keys still announce unfinished work, but the first-memorisation store table and
    // the pending-question file are gone.
    ContentDatabases::instance().database(dbname::UnFinished).dropTable(storeTable(cj));
    QVERIFY(QFile::remove(pendingQuestionsFile()));

    Answerer answerer(QMessageBox::Yes);
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    LoadOutcome out =
        loadWords(cj, cjmode::Spelling, wordTemp, request(QStringLiteral("Hoshi第5课")), prompt);
    QVERIFY(!out.restored);
    QCOMPARE(out.wordCount, 5);
    QCOMPARE(wordTemp.rowCount(), 5);
    // The offer is made and accepted, then the StoreLostNote information follows and the words are
    // loaded fresh. The review frame repeats this, raising the count to 4.
    QCOMPARE(answerer.asked.size(), 2);
    QCOMPARE(answerer.asked[1].text, StoreLostNote);
    QCOMPARE(answerer.asked[1].icon, QMessageBox::Information);
    QCOMPARE(key(cj, progresskey::FinishProgress), 0);

    // Listen-and-choose without its pending-question file: the same.
    out = loadWords(fx, fxmode::ListenChoose, wordTemp, request(QStringLiteral("Hoshi第2课")), prompt);
    QVERIFY(!out.restored);
    QCOMPARE(out.wordCount, 8);
    QCOMPARE(answerer.asked.size(), 4);
    QCOMPARE(answerer.asked[3].text, StoreLostNote);
}

void TestDrill::failedStoreCopyKeepsOldCopyAndKeys()
{
    Home home;
    const auto cj = WordFrameKind::FirstMemorisation;
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    loadWithRowsLeft(wordTemp, 2);
    words::saveOnClose(cj, cjmode::Spelling, wordTemp, prompt);
    bool exists = false;
    const QStringList old = storeRows(cj, &exists);
    QCOMPARE(old.size(), 2);
    // The learner continues and closes again while another connection reads the store.
    settings().WriteInteger("WordCJ", progresskey::FinishProgress, 0);
    loadWithRowsLeft(wordTemp, 4);
    {
        // An open read transaction on a second connection keeps the store table in use, so the
        // save's copy fails with DbError.
        Database reader(ContentDatabases::instance().filePath(dbname::UnFinished), Database::Mode::ReadOnly);
        reader.exec("begin");
        Statement hold(reader, "select * from UnFinishedWord1");
        QVERIFY(hold.step());
        QVERIFY_THROWS_EXCEPTION(DbError, words::saveOnClose(cj, cjmode::Spelling, wordTemp, prompt));
    }
    // The failed save leaves the earlier copy of two words in place.
    QCOMPARE(storeRows(cj, &exists), old);
    QCOMPARE(key(cj, progresskey::FinishProgress), 0);
    // Once the store is free the same close succeeds.
    words::saveOnClose(cj, cjmode::Spelling, wordTemp, prompt);
    QCOMPARE(storeRows(cj, &exists).size(), 4);
    QCOMPARE(key(cj, progresskey::FinishProgress), 1);
}

void TestDrill::unwritableStoreSaysWhatAndWhere()
{
    Home home;
    const auto cj = WordFrameKind::FirstMemorisation;
    // A folder where the store file belongs: it can be neither opened nor set aside.
    const QString store = ContentDatabases::instance().filePath(dbname::UnFinished);
    // A folder at the store's path can be neither opened as a database nor renamed aside.
    QVERIFY(QDir().mkpath(store));
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    loadWithRowsLeft(wordTemp, 3);
    try {
        words::saveOnClose(cj, cjmode::Spelling, wordTemp, prompt);
        QFAIL("saved into a folder");
    } catch (const DbError &e) {
        // The message gives the number of words lost (3) and the store's path in native
        // separators.
        QVERIFY2(e.message().startsWith(QStringLiteral("未能保存未学完的 3 个单词，下次将重新开始。")),
                 qPrintable(e.message()));
        QVERIFY2(e.message().contains(QDir::toNativeSeparators(store)), qPrintable(e.message()));
    }
    // FinishProgress stays unwritten (-1), so the next opening offers nothing.
    QCOMPARE(key(cj, progresskey::FinishProgress), -1);
}

void TestDrill::damagedStoreIsSetAsideOnce()
{
    Home home;
    const auto cj = WordFrameKind::FirstMemorisation;
    const QString store = ContentDatabases::instance().filePath(dbname::UnFinished);
    // 23 bytes repeated 200 times make 4600 bytes that are not a database.
    const QByteArray garbage = QByteArray("this is not a database ").repeated(200);
    {
        QFile file(store);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    Answerer answerer(QMessageBox::Yes);
    TableCursor wordTemp(dbname::Memory, WordTempTable);
    loadWithRowsLeft(wordTemp, 2);
    words::saveOnClose(cj, cjmode::Spelling, wordTemp, prompt);
    // The second save finds the fresh store, so only one warning is raised.
    words::saveOnClose(cj, cjmode::Spelling, wordTemp, prompt);

    QCOMPARE(answerer.asked.size(), 1);
    const QString note = answerer.asked[0].text;
    QCOMPARE(answerer.asked[0].icon, QMessageBox::Warning);
    QVERIFY2(note.contains(QStringLiteral("data/TempDB.dat")) && note.contains(QStringLiteral("已损坏")),
             qPrintable(note));
    // The note must not speak of a password.
    QVERIFY2(!note.contains(QStringLiteral("密码")), qPrintable(note));
    // The damaged file is kept under a dated name, and the note names it.
    const QStringList aside =
        QFileInfo(store).dir().entryList({QStringLiteral("TempDB.dat.damaged-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QVERIFY2(note.contains(aside[0]), qPrintable(note));
    QFile kept(QFileInfo(store).dir().filePath(aside[0]));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
    // The fresh store holds this save and offers it.
    QCOMPARE(key(cj, progresskey::FinishProgress), 1);
    TableCursor restored(dbname::Memory, WordTempTable);
    QVERIFY(
        loadWords(cj, cjmode::Spelling, restored, request(QStringLiteral("Hoshi第5课")), prompt).restored);
    QCOMPARE(restored.rowCount(), 2);
}

void TestDrill::modeOnOpening_data()
{
    QTest::addColumn<int>("finishProgress");
    QTest::addColumn<int>("unfinishedWZ");
    QTest::addColumn<int>("modes");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("completion");
    // FinishProgress 0 opens in mode 1. Progress 1 opens in the UnfinishedWZ mode when it is
    // between 1 and `modes`, otherwise in mode 0. Progress 2 opens in mode 1 and shows completion.
    // Any other progress opens in mode 0.
    QTest::newRow("nothing pending") << 0 << 3 << 4 << 1 << false;
    QTest::newRow("pending spelling") << 1 << 4 << 4 << 4 << false;
    QTest::newRow("pending dictation") << 1 << 3 << 3 << 3 << false;
    QTest::newRow("pending out of range") << 1 << 4 << 3 << 0 << false;
    QTest::newRow("pending zero") << 1 << 0 << 4 << 0 << false;
    QTest::newRow("all learnt") << 2 << 3 << 4 << 1 << true;
    QTest::newRow("unknown progress") << 5 << 1 << 4 << 0 << false;
}

void TestDrill::modeOnOpening()
{
    QFETCH(int, finishProgress);
    QFETCH(int, unfinishedWZ);
    QFETCH(int, modes);
    const OpeningMode m = words::modeOnOpening(finishProgress, unfinishedWZ, modes);
    QTEST(m.mode, "mode");
    QTEST(m.showCompletion, "completion");
}

// The .moc include is needed because the Q_OBJECT class is declared in this source file.
HOSHI_TEST_MAIN(TestDrill)
#include "test_drill.moc"
