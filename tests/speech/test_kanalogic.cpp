// The kana chart's fixed layout and the quiz round's bookkeeping, apart from any widget.

#include "TestMain.h"
#include "app/MainForm.h"
#include "speech/KanaChart.h"
#include "speech/KanaRound.h"
#include "speech/WaveformPanel.h"

#include <QSet>
#include <QTest>

using namespace hoshi;
using namespace hoshi::speech;

namespace {

// A draw that replays a fixed sequence (then zeros).
Draw sequence(QList<int> values)
{
    // The queue sits behind a shared pointer so that every copy of the returned Draw takes values
    // from one list, and each call uses up the value it returns.
    auto shared = std::make_shared<QList<int>>(std::move(values));
    return [shared](int bound) {
        const int v = shared->isEmpty() ? 0 : shared->takeFirst();
        // A value at or above the bound is clamped to its last index: with bound 3, a replayed 5
        // gives 2. After the list runs out, each call gives 0.
        return v < bound ? v : bound - 1;
    };
}

} // namespace

class TestKanaLogic : public QObject
{
    Q_OBJECT

private slots:
    // Walks every cell of every tab, row by row and column by column. It counts the empty codes
    // and requires each non-empty code to appear only once across all tabs.
    void chartHoldsEveryCodeOnce()
    {
        QSet<QString> seen;
        int blanks = 0;
        for (int tab = 0; tab < KanaChartTabs; ++tab) {
            const KanaChartTab &t = kanaChartTab(tab);
            for (int r = 0; r < t.rows; ++r)
                for (int c = 0; c < t.columns; ++c) {
                    const QString code = kanaCodeAt(tab, r, c);
                    if (code.isEmpty()) {
                        ++blanks;
                        continue;
                    }
                    QVERIFY2(!seen.contains(code), qPrintable(code));
                    seen.insert(code);
                }
        }
        // The three tabs together hold 104 distinct kana codes.
        QCOMPARE(seen.size(), 104);
        QCOMPARE(blanks, 9 + 30); // the dashes of the plain tab, six blank columns of the voiced tab
        // Codes are three-digit strings. "104" is the last kana, and "105" lies past the end, so
        // it maps to an empty string.
        QCOMPARE(chartHiragana(QStringLiteral("104")), QStringLiteral("ぴょ"));
        QCOMPARE(chartKatakana(QStringLiteral("045")), QStringLiteral("ヲ"));
        QCOMPARE(chartHiragana(QStringLiteral("105")), QString());
    }

    // Each row gives a tab, row and column, the code expected there, and the hiragana for that
    // code. Within a tab a column holds one consonant group and the rows run down it: column 0
    // gives あ at row 0 and お at row 4, and column 7 gives ゆ at row 2, よ at row 4 and a blank at
    // row 1.
    void chartCells_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kana");
        QTest::newRow("あ, rightmost top") << 0 << 0 << 0 << "001"
                                           << "あ";
        QTest::newRow("お") << 0 << 4 << 0 << "005"
                            << "お";
        QTest::newRow("や row い blank") << 0 << 1 << 7 << ""
                                         << "";
        QTest::newRow("ゆ") << 0 << 2 << 7 << "037"
                            << "ゆ";
        QTest::newRow("よ") << 0 << 4 << 7 << "038"
                            << "よ";
        QTest::newRow("を") << 0 << 4 << 9 << "045"
                            << "を";
        QTest::newRow("わ row う blank") << 0 << 2 << 9 << ""
                                         << "";
        QTest::newRow("ん") << 0 << 0 << 10 << "046"
                            << "ん";
        QTest::newRow("ん row い blank") << 0 << 1 << 10 << ""
                                         << "";
        QTest::newRow("ぢ") << 1 << 1 << 2 << "058"
                            << "ぢ";
        QTest::newRow("ぽ") << 1 << 4 << 4 << "071"
                            << "ぽ";
        QTest::newRow("voiced blank column") << 1 << 0 << 5 << ""
                                             << "";
        QTest::newRow("きゃ") << 2 << 0 << 0 << "072"
                              << "きゃ";
        QTest::newRow("りょ") << 2 << 2 << 6 << "092"
                              << "りょ";
        QTest::newRow("ぴょ") << 2 << 2 << 10 << "104"
                              << "ぴょ";
        // The third tab has only rows 0 to 2, so row 3 falls outside the grid and gives an empty
        // code.
        QTest::newRow("outside") << 2 << 3 << 0 << ""
                                 << "";
    }
    void chartCells()
    {
        QFETCH(int, tab);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, code);
        QFETCH(QString, kana);
        QCOMPARE(kanaCodeAt(tab, row, column), code);
        // Blank cells also check that an empty code looks up to an empty kana.
        QCOMPARE(chartHiragana(code), kana);
    }

    void roundOrderFollowsTheDrawRule()
    {
        // Without shuffling, the order is 1 to n as strings, and the draw values are never used.
        QCOMPARE(roundOrder(4, false, sequence({3, 2})), QStringList({"1", "2", "3", "4"}));
        // n stays 4: draws not below the number left are skipped.
        QCOMPARE(roundOrder(4, true, sequence({3, 3, 0, 3, 2, 1, 0})), QStringList({"4", "1", "3", "2"}));
        // Zero kana give an empty round even when the draw has nothing to replay.
        QCOMPARE(roundOrder(0, true, sequence({})), QStringList());
        const QStringList shuffled = roundOrder(30, true, randomDraw());
        QStringList sorted = shuffled;
        // The sort is numeric because a string sort would put "10" before "2". The sorted shuffle
        // must equal the table order, so the shuffle is a permutation of 1 to 30.
        std::sort(sorted.begin(), sorted.end(),
                  [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        QCOMPARE(sorted, roundOrder(30, false, randomDraw()));
    }

    // n kana with k wrong answers take n + k questions; progress counts right answers only.
    void queueAsksUntilEveryKanaIsRight()
    {
        // Trace for 1,2,3: 1 wrong goes back to the end, 2 right leaves, 3 wrong goes back, then 1
        // and 3 right empty the queue. That gives 1,2,3,1,3.
        KanaQueue q;
        q.start(roundOrder(3, false, randomDraw()));
        const QList<bool> answers = {false, true, false, true, true};
        QStringList asked;
        for (bool right : answers) {
            QVERIFY(!q.isEmpty());
            asked << QString::number(q.head());
            q.answered(right);
        }
        QVERIFY(q.isEmpty());
        QCOMPARE(asked, QStringList({"1", "2", "3", "1", "3"}));
        QCOMPARE(q.progress(), QStringLiteral("3/3"));
        QCOMPARE(asked.size(), 3 + 2);
    }

    void choicesAreDistinctAndUniform()
    {
        const QStringList round = roundOrder(10, false, randomDraw());
        std::array<int, 4> at{};
        const int trials = 4000;
        for (int i = 0; i < trials; ++i) {
            // The question cycles through records 1 to 10, so every record is asked 400 times.
            const int question = 1 + i % 10;
            const KanaChoices c = drawChoices(question, round, {}, randomDraw());
            QCOMPARE(c.records[size_t(c.rightPosition)], question);
            QSet<int> distinct(c.records.begin(), c.records.end());
            QCOMPARE(distinct.size(), 4);
            // A record of 0 marks an empty position, as the short-round case below shows, so a
            // full set of choices has none.
            QVERIFY(!distinct.contains(0));
            ++at[size_t(c.rightPosition)];
        }
        // Each position near a quarter (binomial sd ~27; 5 sd).
        for (int n : at)
            QVERIFY2(qAbs(n - trials / 4) < 140, qPrintable(QString::number(n)));
    }

    void wrongChoicesFillFreePositionsInOrderAndSkipSoundAlikes()
    {
        // Records 1 and 2 sound alike: 2 is never offered against 1.
        auto alike = [](int a, int b) { return (a == 1 && b == 2) || (a == 2 && b == 1); };
        const QStringList round = {"1", "2", "3", "4", "5"};
        // Wrong draws: index 0 of {3,4,5} -> 3, index 1 of {4,5} -> 5, then 4; right at C.
        const KanaChoices c = drawChoices(1, round, alike, sequence({0, 1, 0, 2}));
        QCOMPARE(c.rightPosition, 2);
        QCOMPARE(c.records, (std::array<int, 4>{3, 5, 1, 4}));
        // Too few candidates leave a blank position.
        const KanaChoices small = drawChoices(1, {"1", "2", "3"}, alike, sequence({0, 0, 0, 0}));
        QCOMPARE(small.records, (std::array<int, 4>{1, 3, 0, 0}));
        // Only the first occurrence of record 1 is removed. The later one stays in place.
        QCOMPARE(removeRecord({"3", "1", "2", "1"}, 1), QStringList({"3", "2", "1"}));
    }

    void writtenAnswers_data()
    {
        // The match is exact: script, length and whitespace all count. A sound-alike in the list
        // is accepted only in the script it is written in.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("alike");
        QTest::addColumn<bool>("right");
        QTest::newRow("exact") << "きゃ"
                               << "きゃ" << QStringList() << true;
        QTest::newRow("other script") << "キャ"
                                      << "きゃ" << QStringList() << false;
        QTest::newRow("half typed") << "き"
                                    << "きゃ" << QStringList() << false;
        QTest::newRow("trailing space") << "あ "
                                        << "あ" << QStringList() << false;
        QTest::newRow("empty") << ""
                               << "あ" << QStringList() << false;
        QTest::newRow("sound-alike") << "を"
                                     << "お" << QStringList{"を"} << true;
        QTest::newRow("sound-alike other script") << "ヲ"
                                                  << "お" << QStringList{"を"} << false;
    }
    void writtenAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QFETCH(QStringList, alike);
        QFETCH(bool, right);
        QCOMPARE(isRightWritten(typed, expected, alike), right);
    }

    void waveformIsCentredByItsPeakCount_data()
    {
        // The x position is (width − peaks) / 2, rounded half to even. For 200 peaks this gives
        // 35. For 201 it gives 34.5, which rounds to 34. For 199 it gives 35.5, which rounds to
        // 36. For 203 it gives 33.5, which rounds to 34.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("peaks");
        QTest::addColumn<int>("x");
        QTest::newRow("even difference") << 270 << 200 << 35;
        QTest::newRow("half to even, down") << 270 << 201 << 34;
        QTest::newRow("half to even, up") << 270 << 199 << 36;
        QTest::newRow("half to even, 33.5") << 270 << 203 << 34;
        // More peaks than pixels give a negative x: (270 − 350) / 2 = −40. No peaks centre at half
        // the width, which is 135.
        QTest::newRow("wider than the panel") << 270 << 350 << -40;
        QTest::newRow("no peaks") << 270 << 0 << 135;
    }
    void waveformIsCentredByItsPeakCount()
    {
        QFETCH(int, width);
        QFETCH(int, peaks);
        QFETCH(int, x);
        QCOMPARE(WaveformPanel::centredX(width, peaks), x);
    }

    void hintsAndMasking()
    {
        // The two flags select the kana and the romanisation. With both set, the romanisation
        // follows after two spaces in brackets. With one set, only that part is shown. With
        // neither, the result is empty.
        QCOMPARE(choiceHint("ア", "a", true, true), QStringLiteral("ア  [a]"));
        QCOMPARE(choiceHint("ア", "a", true, false), QStringLiteral("ア"));
        QCOMPARE(choiceHint("ア", "a", false, true), QStringLiteral("a"));
        QCOMPARE(choiceHint("ア", "a", false, false), QString());
        // Masking gives one ※ for each character, so the two characters of きゃ give two marks.
        QCOMPARE(MainForm::romanisationText(QStringLiteral("きゃ")), QStringLiteral("※※"));
        // Each hiragana character maps to its katakana, including the small ゃ and the ん.
        QCOMPARE(toKatakana(QStringLiteral("きゃん")), QStringLiteral("キャン"));
    }
};

HOSHI_TEST_GUILESS_MAIN(TestKanaLogic)
#include "test_kanalogic.moc"
