// The game's rules and words without widgets: clicks on a round's cells, the countdown, the
// shuffles, and the load of a lesson's words into the working tables.

#include "TestMain.h"
#include "content/ConvertCode.h"
#include "content/Sql.h"
#include "game/GameWords.h"
#include "game/MatchBoard.h"

#include <QRandomGenerator>
#include <QSet>
#include <QTest>

#include <optional>

using namespace hoshi;
using namespace hoshi::game;
using Kind = MatchBoard::ClickResult::Kind;

// Lets CellRef be held in the QList<CellRef> column that clicks_data fills.
Q_DECLARE_METATYPE(hoshi::game::CellRef)

namespace {

CellRef W(int row)
{
    return {Side::Word, row};
}
CellRef M(int row)
{
    return {Side::Meaning, row};
}

// Three pairs: word k (row k-1) has its meaning at row meaningRows[k-1]-1 = 2, 0, 1.
MatchBoard threePairs()
{
    // Arguments are the words, each word's meaning row counting from 1, and each pair's icon: word
    // 1 goes to meaning row 3 (index 2) with icon 5, word 2 to index 0 with icon 6.
    MatchBoard b;
    b.deal({{QStringLiteral("本 『ほん①』"), QStringLiteral("书"), QStringLiteral("KZ1D0201001")},
            {QStringLiteral("これ⓪"), QStringLiteral("这个"), QStringLiteral("KZ1D0202002")},
            {QStringLiteral("駅 『えき①』"), QStringLiteral("车站"), QStringLiteral("KZ1D0602001")}},
           {3, 1, 2}, {5, 6, 7});
    return b;
}

// Used both to encipher the table's texts and to decipher them in loadLessonWords; the two must
// match or the loaded texts differ.
const QString Key = QStringLiteral("test-word-key");

struct Word
{
    QString hanzi; // null: a word written in kana only
    QString kana;
    QString meaning;
    QString lesson;
    QString code;
    // nullopt is stored as SQL NULL, the case of an unknown accent.
    std::optional<int> accent;
};

// Absent builds the older layout, whose insert has one value fewer.
enum class AccentColumn { Present, Absent };

// A word table like the course's: enciphered texts, lessons stored by word group, the accent
// type (or a table of the older layout without that column).
Database wordTable(const QList<Word> &words, AccentColumn accentColumn = AccentColumn::Present)
{
    Database db = Database::memory(QStringLiteral("words"));
    const bool accents = accentColumn == AccentColumn::Present;
    // The %1 appends the Accent column only for the Present layout, so both layouts share the
    // other seven columns.
    db.exec(
        QStringLiteral("create table DanCi (HanZi VARCHAR(400), JiaMing VARCHAR(400), Roma VARCHAR(200), "
                       "CiXing VARCHAR(10), CiYi VARCHAR(400), Lesson VARCHAR(50), SoundCode VARCHAR(50)%1)")
            .arg(accents ? QStringLiteral(", Accent INTEGER") : QString()));
    // Roma and CiXing get the fixed texts 'r' and 'p'; no test here reads them.
    Statement ins(db, accents ? QStringLiteral("insert into DanCi values (:h, :j, 'r', 'p', :y, :l, :c, :a)")
                              : QStringLiteral("insert into DanCi values (:h, :j, 'r', 'p', :y, :l, :c)"));
    for (const Word &w : words) {
        if (accents)
            ins.bind(QStringLiteral("a"), w.accent ? QVariant(*w.accent) : QVariant());
        // A null hanzi binds SQL NULL instead of an enciphered empty text, which is what makes a
        // kana-only word.
        ins.bind(QStringLiteral("h"),
                 w.hanzi.isNull() ? QVariant() : QVariant(*EncodeJapaneseField(w.hanzi, Key)));
        ins.bindText(QStringLiteral("j"), *EncodeJapaneseField(w.kana, Key));
        // An empty meaning is bound as a null string instead of being enciphered; such a word is
        // the one the load must skip.
        ins.bindText(QStringLiteral("y"),
                     w.meaning.isEmpty() ? QString() : *EncodeChineseField(w.meaning, Key));
        ins.bindText(QStringLiteral("l"), w.lesson);
        ins.bindText(QStringLiteral("c"), w.code);
        ins.run();
        // Reset after each run so the same statement takes the next word's binds.
        ins.reset();
    }
    return db;
}

// Nine words with a meaning; word i has accent type i % 4, but word 8 has none.
QList<Word> lessonSeven()
{
    QList<Word> words;
    for (int i = 1; i <= 9; ++i) {
        // Words 1 to 5 go in group 单词1 and 6 to 9 in 单词2, so a load of "Hoshi第7课" has to take both
        // groups.
        const QString group = i <= 5 ? QStringLiteral(" 单词1") : QStringLiteral(" 单词2");
        // i % 3 is zero for 3, 6 and 9, so those words are kana only; the code for i = 7 is
        // KZ1D0700007.
        words.append({i % 3 ? QStringLiteral("語%1").arg(i) : QString(), QStringLiteral("かな%1").arg(i),
                      QStringLiteral("意思%1").arg(i), QStringLiteral("Hoshi第7课") + group,
                      QStringLiteral("KZ1D07%1").arg(i, 5, 10, QLatin1Char('0')),
                      i == 8 ? std::nullopt : std::optional<int>(i % 4)});
        // With this extra row lesson 7 has ten words in the table, of which nine have a meaning.
        if (i == 4) // a word without a meaning in the middle of the lesson
            words.append({QStringLiteral("空"), QStringLiteral("から"), QString(),
                          QStringLiteral("Hoshi第7课 单词1"), QStringLiteral("KZ1D0799999"), 0});
    }
    // A word of another lesson, which a lesson 7 load must not count: found stays 10.
    words.append({QStringLiteral("他"), QStringLiteral("ほか"), QStringLiteral("别的"),
                  QStringLiteral("Hoshi第17课 单词1"), QStringLiteral("KZ1D1701001"), 0});
    return words;
}

} // namespace

// QtTest runs each private slot as one test; clicks runs once per row that clicks_data adds.
class TestGameLogic : public QObject
{
    Q_OBJECT

private slots:
    void dealPlacesPairsAndIcons();
    void clicks_data();
    void clicks();
    void roundCompletesWhenEveryPairIsJoined();
    void countdownTimesOutOnTheTickAfterTheLastSecond();
    void shuffledNumbersArePermutations();
    void displayForm();
    void lessonLoadTakesEveryGroupAndSkipsWordsWithoutMeaning();
    void randomLoadKeepsTheSameWords();
    void roundsTakeSevenThenTheRest();
    void wordsShownAlikeKeepTheirOwnRecordings();
};

void TestGameLogic::dealPlacesPairsAndIcons()
{
    const MatchBoard b = threePairs();
    QCOMPARE(b.pairCount(), 3);
    QCOMPARE(b.cell(W(0)).text, QStringLiteral("本 『ほん①』"));
    // Word 1's meaning was placed at row 3, index 2; the other meanings fill rows 0 and 1.
    QCOMPARE(b.cell(M(2)).text, QStringLiteral("书"));
    QCOMPARE(b.cell(M(0)).text, QStringLiteral("这个"));
    QCOMPARE(b.cell(M(1)).text, QStringLiteral("车站"));
    // Both cells of a pair carry the same pair number and icon.
    for (int k = 0; k < 3; ++k) {
        // The meaning rows passed to threePairs, {3, 1, 2}, each minus one.
        const int meaningRow = QList<int>{2, 0, 1}[k];
        QCOMPARE(b.cell(W(k)).pair, k + 1);
        QCOMPARE(b.cell(M(meaningRow)).pair, k + 1);
        // Icons come from the third argument, {5, 6, 7}, in word order.
        QCOMPARE(b.cell(W(k)).icon, 5 + k);
        QCOMPARE(b.cell(M(meaningRow)).icon, 5 + k);
    }
    // Rows beyond the three dealt pairs stay empty up to RowsPerSide.
    for (int row = 3; row < RowsPerSide; ++row) {
        QCOMPARE(b.state(W(row)), MatchBoard::CellState::Empty);
        QCOMPARE(b.state(M(row)), MatchBoard::CellState::Empty);
    }
}

void TestGameLogic::clicks_data()
{
    // A sequence of clicks on threePairs(); the last click's outcome, the sound code of the word
    // it speaks, the selection and the joins after it.
    QTest::addColumn<QList<CellRef>>("sequence");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<int>("joins");
    QTest::addColumn<QString>("judged"); // the sound code of the word a word-meaning pairing judged

    // hon is word 1 at W(0), meaning at M(2); kore is word 2 at W(1), meaning at M(0).
    const QString hon = QStringLiteral("KZ1D0201001");
    const QString kore = QStringLiteral("KZ1D0202002");
    QTest::newRow("word first is spoken at once")
        << QList<CellRef>{W(0)} << int(Kind::Selected) << hon << true << 0 << QString();
    QTest::newRow("meaning first is silent")
        << QList<CellRef>{M(2)} << int(Kind::Selected) << QString() << true << 0 << QString();
    QTest::newRow("word then its meaning: joined, silent")
        << QList<CellRef>{W(0), M(2)} << int(Kind::Joined) << QString() << false << 1 << hon;
    QTest::newRow("meaning then its word: joined, spoken at the second click")
        << QList<CellRef>{M(2), W(0)} << int(Kind::Joined) << hon << false << 1 << hon;
    QTest::newRow("same cell again cancels")
        << QList<CellRef>{W(0), W(0)} << int(Kind::Cancelled) << QString() << false << 0 << QString();
    // A wrong pairing is still judged against the word, so judged is hon while nothing is spoken.
    QTest::newRow("wrong meaning cancels")
        << QList<CellRef>{W(0), M(0)} << int(Kind::Cancelled) << QString() << false << 0 << hon;
    QTest::newRow("meaning then a wrong word cancels and judges the word")
        << QList<CellRef>{M(0), W(0)} << int(Kind::Cancelled) << QString() << false << 0 << hon;
    QTest::newRow("two words cancel, the second is not spoken")
        << QList<CellRef>{W(0), W(1)} << int(Kind::Cancelled) << QString() << false << 0 << QString();
    // M(5) lies past the three pairs, so it is empty.
    QTest::newRow("empty cell is ignored and keeps the selection")
        << QList<CellRef>{W(1), M(5)} << int(Kind::Ignored) << QString() << true << 0 << QString();
    // After W(0) and M(2) join, W(1) is selected; clicking the matched W(0) changes nothing.
    QTest::newRow("matched cell is ignored and keeps the selection")
        << QList<CellRef>{W(0), M(2), W(1), W(0)} << int(Kind::Ignored) << QString() << true << 1
        << QString();
    QTest::newRow("matched meaning is ignored too")
        << QList<CellRef>{W(0), M(2), M(0), M(2)} << int(Kind::Ignored) << QString() << true << 1
        << QString();
    // W(1) stays selected through the ignored click, and M(0) is its meaning, so the second pair
    // joins and kore is judged.
    QTest::newRow("selection still joins after an ignored click")
        << QList<CellRef>{W(0), M(2), W(1), W(0), M(0)} << int(Kind::Joined) << QString() << false << 2
        << kore;
}

void TestGameLogic::clicks()
{
    QFETCH(QList<CellRef>, sequence);
    MatchBoard b = threePairs();
    // Only the last click's result is kept; the columns describe that click and the board after
    // it.
    MatchBoard::ClickResult r;
    for (const CellRef &ref : sequence)
        r = b.click(ref);
    QTEST(int(r.kind), "kind");
    QTEST(r.spokenCode, "spoken");
    QTEST(b.selection().has_value(), "selected");
    QTEST(int(b.joins().size()), "joins");
    QTEST(r.judgedCode, "judged");
}

void TestGameLogic::roundCompletesWhenEveryPairIsJoined()
{
    MatchBoard b = threePairs();
    QVERIFY(!b.started());
    // An empty cell does not start the round; the first valid click does, once.
    QVERIFY(!b.click(W(6)).startsCountdown);
    QVERIFY(b.click(M(0)).startsCountdown);
    // The second click on M(0) cancels its selection and does not start the countdown again.
    QVERIFY(!b.click(M(0)).startsCountdown);
    QVERIFY(b.started());
    b.click(W(1));
    // W(1) then M(0) joins pair 2; M(1) then W(2) joins pair 3; W(0) then M(2) joins pair 1.
    b.click(M(0));
    QVERIFY(!b.complete());
    b.click(M(1));
    b.click(W(2));
    QVERIFY(!b.complete());
    QCOMPARE(b.click(W(0)).kind, Kind::Selected);
    QCOMPARE(b.click(M(2)).kind, Kind::Joined);
    QVERIFY(b.complete());
    // Joins are listed in the order made, each as word row then meaning row.
    QCOMPARE(b.joins(), (QList<Join>{{1, 0}, {2, 1}, {0, 2}}));
    for (int row = 0; row < 3; ++row)
        QCOMPARE(b.state(W(row)), MatchBoard::CellState::Matched);

    b.clear();
    QCOMPARE(b.pairCount(), 0);
    // clear() also resets started(), so the next deal begins an unstarted round.
    QVERIFY(!b.complete()); // an empty board is not a won round
    QVERIFY(!b.started());
}

void TestGameLogic::countdownTimesOutOnTheTickAfterTheLastSecond()
{
    RoundCountdown c;
    // From 3 the first three ticks count down to 2, 1 and 0; the fourth times out and left stays
    // 0.
    c.reset(3);
    QList<RoundCountdown::Tick> ticks;
    QList<int> left;
    for (int i = 0; i < 4; ++i) {
        ticks << c.tick(false);
        left << c.left();
    }
    using T = RoundCountdown::Tick;
    QCOMPARE(ticks, (QList<T>{T::Counted, T::Counted, T::Counted, T::TimedOut}));
    QCOMPARE(left, (QList<int>{2, 1, 0, 0}));

    c.reset(1);
    // A frozen tick leaves left at 1; the next counted tick brings it to 0.
    QCOMPARE(c.tick(true), T::Frozen);
    QCOMPARE(c.left(), 1);
    QCOMPARE(c.tick(false), T::Counted);
    QCOMPARE(c.tick(true), T::Frozen); // no time-out while time is unlimited
    // With left at 0 the frozen tick did not time out; the first unfrozen tick after it does.
    QCOMPARE(c.tick(false), T::TimedOut);
}

void TestGameLogic::shuffledNumbersArePermutations()
{
    // A fixed seed makes the 50 draws repeat from run to run.
    QRandomGenerator random(7);
    QSet<QList<int>> seen;
    for (int i = 0; i < 50; ++i) {
        QList<int> order = shuffledNumbers(7, random);
        seen.insert(order);
        std::sort(order.begin(), order.end());
        QCOMPARE(order, (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    }
    // Seven numbers have 5040 orders, so more than 40 distinct ones in 50 draws shows the order
    // really varies.
    QVERIFY(seen.size() > 40);
    QCOMPARE(shuffledNumbers(0, random), QList<int>{});
    // The overload without a generator is also checked, for a single number only.
    QCOMPARE(shuffledNumbers(1), QList<int>{1});
}

void TestGameLogic::displayForm()
{
    // A word with hanzi shows the kana in brackets after it; a kana-only word shows the kana
    // alone.
    QCOMPARE(wordDisplayForm(QStringLiteral("学生"), QStringLiteral("がくせい")),
             QStringLiteral("学生 『がくせい』"));
    QCOMPARE(wordDisplayForm(QString(), QStringLiteral("あなた")), QStringLiteral("あなた"));
    // The accent mark follows the kana, inside the brackets.
    QCOMPARE(wordDisplayForm(QStringLiteral("学生"), QStringLiteral("がくせい"), 0),
             QStringLiteral("学生 『がくせい⓪』"));
    QCOMPARE(wordDisplayForm(QString(), QStringLiteral("あなた"), 2), QStringLiteral("あなた②"));
    QCOMPARE(wordDisplayForm(QString(), QStringLiteral("そこ"), std::nullopt), QStringLiteral("そこ"));
}

void TestGameLogic::lessonLoadTakesEveryGroupAndSkipsWordsWithoutMeaning()
{
    Database words = wordTable(lessonSeven());
    Database memory = Database::memory();
    // The last argument false loads in table order; randomLoadKeepsTheSameWords passes true and
    // compares the sets.
    const LoadedLesson loaded = loadLessonWords(words, memory, Key, QStringLiteral("Hoshi第7课"), false);
    // found counts all ten lesson 7 rows, kept only the nine with a meaning; the lesson 17 word is
    // in neither.
    QCOMPARE(loaded.found, 10);
    QCOMPARE(loaded.kept, 9);
    QCOMPARE(wordsLeft(memory), 9);

    // Each SoundTemp row has the ID of its word's WordTemp row, the text its left cell shows
    // (with the accent mark when the word has one) and its sound code.
    Statement rows(memory,
                   QStringLiteral("select w.FlStrDisp, w.HanZi, w.JiaMing, w.CiYi, w.Lesson, w.SoundCode, "
                                  "w.GD_Flag, s.FullDispStr, s.SoundCode from WordTemp w "
                                  "left join SoundTemp s on s.ID = w.ID order by w.ID"));
    // Rows come in WordTemp ID order, so i runs over words 1 to 9; the skipped word takes no ID
    // between them.
    int i = 0;
    while (rows.step()) {
        ++i;
        const QString hanzi = i % 3 ? QStringLiteral("語%1").arg(i) : QString();
        // FlStrDisp holds the hanzi, or the kana when the word has none.
        QCOMPARE(rows.text(0), hanzi.isEmpty() ? QStringLiteral("かな%1").arg(i) : hanzi);
        QCOMPARE(rows.text(1), hanzi);
        QCOMPARE(rows.text(3), QStringLiteral("意思%1").arg(i));
        QVERIFY(rows.text(4).startsWith(QStringLiteral("Hoshi第7课 单词")));
        // GD_Flag starts at "0" for each loaded word.
        QCOMPARE(rows.text(6), QStringLiteral("0"));
        const std::optional<int> accent = i == 8 ? std::nullopt : std::optional<int>(i % 4);
        QCOMPARE(rows.text(7), wordDisplayForm(hanzi, QStringLiteral("かな%1").arg(i), accent));
        // SoundTemp's code equals WordTemp's, showing the left join found a SoundTemp row for each
        // word.
        QCOMPARE(rows.text(8), rows.text(5));
    }
    QCOMPARE(i, 9);

    // A word table without the accent column shows no marks.
    Database older = wordTable(lessonSeven(), AccentColumn::Absent);
    // Loading into the same memory database again gives nine, not eighteen, so the earlier words
    // were replaced.
    QCOMPARE(loadLessonWords(older, memory, Key, QStringLiteral("Hoshi第7课"), false).kept, 9);
    // A limit of 20 takes all nine words in one call.
    const QList<RoundWord> plain = takeRoundWords(memory, 20);
    QCOMPARE(plain.size(), 9);
    QCOMPARE(plain[0].display, QStringLiteral("語1 『かな1』"));
    QCOMPARE(plain[2].display, QStringLiteral("かな3"));

    // A lesson without words leaves empty tables; loading again replaces the previous words.
    QCOMPARE(loadLessonWords(words, memory, Key, QStringLiteral("Hoshi第3课"), true).found, 0);
    QCOMPARE(wordsLeft(memory), 0);
    QVERIFY(takeRoundWords(memory).isEmpty());
}

void TestGameLogic::randomLoadKeepsTheSameWords()
{
    Database words = wordTable(lessonSeven());
    Database memory = Database::memory();
    QSet<QString> inOrder;
    // The comma expression loads first, then the loop runs over what takeRoundWords returns.
    for (const RoundWord &w : (loadLessonWords(words, memory, Key, QStringLiteral("Hoshi第7课"), false),
                               takeRoundWords(memory, 20)))
        inOrder.insert(w.display + w.meaning);
    QSet<QString> shuffled;
    for (const RoundWord &w : (loadLessonWords(words, memory, Key, QStringLiteral("Hoshi第7课"), true),
                               takeRoundWords(memory, 20)))
        shuffled.insert(w.display + w.meaning);
    // Display and meaning together serve as the key: shuffling may change the order but not which
    // words are loaded.
    QCOMPARE(shuffled, inOrder);
    QCOMPARE(inOrder.size(), 9);
}

void TestGameLogic::roundsTakeSevenThenTheRest()
{
    Database words = wordTable(lessonSeven());
    Database memory = Database::memory();
    loadLessonWords(words, memory, Key, QStringLiteral("Hoshi第7课"), false);
    // Without a limit a round takes seven words.
    const QList<RoundWord> first = takeRoundWords(memory);
    QCOMPARE(first.size(), 7);
    // Word 1 has accent 1, shown as ① after the kana inside the brackets.
    QCOMPARE(first[0].display, QStringLiteral("語1 『かな1①』"));
    QCOMPARE(first[0].soundCode, QStringLiteral("KZ1D0700001"));
    QCOMPARE(first[2].display, QStringLiteral("かな3③"));
    // The fifth word dealt is word 5 because the word without a meaning was never loaded.
    QCOMPARE(first[4].meaning, QStringLiteral("意思5")); // the word without a meaning is not dealt
    QCOMPARE(first[4].soundCode, QStringLiteral("KZ1D0700005"));
    // Seven taken out of nine leave two for the next round.
    QCOMPARE(wordsLeft(memory), 2);
    const QList<RoundWord> second = takeRoundWords(memory);
    QCOMPARE(second.size(), 2);
    // Word 8 has no accent, so its display has no mark.
    QCOMPARE(second[0].display, QStringLiteral("語8 『かな8』")); // accent unknown: no mark
    QCOMPARE(second[0].soundCode, QStringLiteral("KZ1D0700008"));
    QCOMPARE(second[1].meaning, QStringLiteral("意思9"));
    QCOMPARE(wordsLeft(memory), 0);
}

void TestGameLogic::wordsShownAlikeKeepTheirOwnRecordings()
{
    // The noun 本 and the counter 本 show the same text; each cell speaks and logs its own word.
    const QString lesson = QStringLiteral("Hoshi第2课 单词1");
    // Both words have the same hanzi, kana and accent; only the meaning and the sound code differ.
    Database words =
        wordTable({{QStringLiteral("本"), QStringLiteral("ほん"), QStringLiteral("书"), lesson,
                    QStringLiteral("KZ1D0201001"), 1},
                   {QStringLiteral("本"), QStringLiteral("ほん"), QStringLiteral("～本（细长物）"), lesson,
                    QStringLiteral("KZ1D0201002"), 1}});
    Database memory = Database::memory();
    loadLessonWords(words, memory, Key, QStringLiteral("Hoshi第2课"), false);
    const QList<RoundWord> round = takeRoundWords(memory);
    QCOMPARE(round.size(), 2);
    QCOMPARE(round[0].display, round[1].display);

    MatchBoard b;
    // Word 1's meaning goes to row 2 (index 1) and word 2's to row 1 (index 0).
    b.deal(round, {2, 1}, {1, 2});
    // W(1) is word 2, so its own code is spoken, not that of word 1 with the same text.
    QCOMPARE(b.click(W(1)).spokenCode, QStringLiteral("KZ1D0201002"));
    // M(0) is word 2's meaning, so this click joins, and judges word 2.
    QCOMPARE(b.click(M(0)).judgedCode, QStringLiteral("KZ1D0201002"));
    // M(1) holds word 1's meaning; selecting it first leaves the speech for the joining click.
    QCOMPARE(b.click(M(1)).kind, Kind::Selected);
    const MatchBoard::ClickResult joined = b.click(W(0));
    QCOMPARE(joined.kind, Kind::Joined);
    QCOMPARE(joined.spokenCode, QStringLiteral("KZ1D0201001"));
    QCOMPARE(joined.judgedCode, QStringLiteral("KZ1D0201001"));
}

HOSHI_TEST_GUILESS_MAIN(TestGameLogic)
#include "test_gamelogic.moc"
