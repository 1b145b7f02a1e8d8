// The review frame's drill logic: the listen-and-choose round (questions, options, answers)
// and the covered places of the recall drill.

#include "TestMain.h"
#include "words/drill/ChoiceRound.h"
#include "words/drill/RecallCover.h"

#include <QSet>
#include <QTest>

#include <random>

using namespace hoshi::words;

namespace {

// Builds the round rows "1" to "n" as text, in order; an n of zero or less gives an empty list.
QStringList rowsUpTo(int n)
{
    QStringList rows;
    for (int i = 1; i <= n; ++i)
        rows << QString::number(i);
    return rows;
}

// The engine sits in a shared pointer, so every copy of the returned source advances one shared
// sequence. Each draw is uniform over 0 to bound - 1, so bound must be at least 1.
RandomSource seeded(unsigned seed)
{
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(*engine); };
}

// Plays back a fixed list of draws.
RandomSource scripted(QList<int> draws)
{
    // The shared list lets copies of the source use up one script. It must hold at least as many
    // draws as the code under test asks for.
    auto left = std::make_shared<QList<int>>(std::move(draws));
    return [left](int bound) {
        const int r = left->takeFirst();
        // In debug builds, a script that does not match the bounds the code asks for stops here.
        Q_ASSERT(r < bound);
        return r;
    };
}

} // namespace

// Lets QTest columns hold lists of RecallCover::Place, which recallJudgementOpensOnce_data uses.
Q_DECLARE_METATYPE(RecallCover::Place)

class TestReviewDrills : public QObject
{
    Q_OBJECT

private slots:
    void rowLists_data();
    void rowLists();
    void optionsAreDistinctOtherWordsOfTheRound_data();
    void optionsAreDistinctOtherWordsOfTheRound();
    void optionsFollowTheDraws();
    void rightPlaceCoversEveryPlace();
    void answersMoveTheQueue();
    void recallJudgementOpensOnce_data();
    void recallJudgementOpensOnce();
};

void TestReviewDrills::rowLists_data()
{
    QTest::addColumn<QStringList>("input");
    QTest::addColumn<QStringList>("without2");
    QTest::addColumn<QStringList>("validUpTo5");
    // Only the first "2" goes; the later duplicate stays. validRows keeps both.
    QTest::newRow("first equal only")
        << QStringList{"1", "2", "3", "2"} << QStringList{"1", "3", "2"} << QStringList{"1", "2", "3", "2"};
    QTest::newRow("absent") << QStringList{"4", "5"} << QStringList{"4", "5"} << QStringList{"4", "5"};
    // No line equals "2", so withoutRow returns the input unchanged. validRows keeps only "3" and
    // " 4": "x", "0", "7" (above 5), "-1" and "" are dropped, and the leading space is not kept.
    QTest::newRow("damaged lines") << QStringList{"3", "x", "0", "7", " 4", "-1", ""}
                                   << QStringList{"3", "x", "0", "7", " 4", "-1", ""}
                                   << QStringList{"3", "4"};
}

void TestReviewDrills::rowLists()
{
    QFETCH(QStringList, input);
    QFETCH(QStringList, without2);
    QFETCH(QStringList, validUpTo5);
    QCOMPARE(withoutRow(input, 2), without2);
    QCOMPARE(validRows(input, 5), validUpTo5);
}

void TestReviewDrills::optionsAreDistinctOtherWordsOfTheRound_data()
{
    QTest::addColumn<QStringList>("round");
    QTest::addColumn<int>("filled");
    QTest::newRow("one word") << rowsUpTo(1) << 1;
    QTest::newRow("two words") << rowsUpTo(2) << 2;
    QTest::newRow("three words") << rowsUpTo(3) << 3;
    QTest::newRow("four words") << rowsUpTo(4) << 4;
    QTest::newRow("lesson") << rowsUpTo(8) << 4;
    QTest::newRow("random order") << QStringList{"5", "2", "6", "1", "4", "3"} << 4;
    // Only two distinct words remain after the duplicate 7, so only places A and B are filled.
    QTest::newRow("restored, duplicate line") << QStringList{"7", "3", "7"} << 2;
}

void TestReviewDrills::optionsAreDistinctOtherWordsOfTheRound()
{
    QFETCH(QStringList, round);
    QFETCH(int, filled);
    const RandomSource random = seeded(7);
    // Skipping asked % size questions puts each word of the round first in some pass. The shared
    // seeded source gives different draws in each pass.
    for (int asked = 0; asked < 50; ++asked) {
        ChoiceRound r;
        r.start(round);
        // Put a different question first each time.
        for (int skip = asked % round.size(); skip > 0; --skip) {
            const ChoiceQuestion &q = r.nextQuestion(random);
            // This picks a filled place other than the right one, so the answer is wrong and the
            // question moves behind the others. With a one-word round the loop never runs.
            QVERIFY(r.answer(q.rightPlace == 0 ? 1 % q.optionCount() : 0).has_value());
        }
        const ChoiceQuestion &q = r.nextQuestion(random);
        // The question asked is always the head of pending().
        QCOMPARE(QString::number(q.row), r.pending().first());
        QCOMPARE(q.optionCount(), filled);
        QCOMPARE(q.options[q.rightPlace], q.row);
        QSet<int> shown;
        for (int place = 0; place < ChoiceQuestion::Places; ++place) {
            const int row = q.options[place];
            QCOMPARE(row != 0, place < filled); // filled from A on, the rest empty
            if (row == 0)
                continue;
            QVERIFY2(!shown.contains(row), "an option shown twice");
            shown << row;
            QVERIFY(round.contains(QString::number(row)));
        }
    }
}

void TestReviewDrills::optionsFollowTheDraws()
{
    ChoiceRound r;
    r.start({"4", "1", "3", "2", "5"});
    // Pool less the question 4: {1, 3, 2, 5}; draws take 3 -> pool {1, 3, 2}; 0 -> 1; 1 -> 2;
    // then the right place 2 (C).
    const ChoiceQuestion &q = r.nextQuestion(scripted({3, 0, 1, 2}));
    QCOMPARE(q.row, 4);
    QCOMPARE(q.rightPlace, 2);
    // The drawn rows 5, 1 and 2 fill A, B and C in draw order, and the question's row 4 takes
    // place C. That leaves the drawn 2 at D.
    QCOMPARE(q.options, (std::array<int, 4>{5, 1, 4, 2}));
}

// With six words all four places are filled, so 400 draws average about 100 per place. A count
// above 60 shows that no place is starved.
void TestReviewDrills::rightPlaceCoversEveryPlace()
{
    const RandomSource random = seeded(11);
    QList<int> counts(4, 0);
    ChoiceRound r;
    r.start(rowsUpTo(6));
    for (int i = 0; i < 400; ++i) {
        const ChoiceQuestion &q = r.nextQuestion(random);
        ++counts[q.rightPlace];
        QVERIFY(r.answer((q.rightPlace + 1) % 4).has_value()); // wrong: the question stays
    }
    for (int place = 0; place < 4; ++place)
        QVERIFY2(counts[place] > 60,
                 qPrintable(QStringLiteral("place %1: %2 of 400").arg(place).arg(counts[place])));
}

void TestReviewDrills::answersMoveTheQueue()
{
    ChoiceRound r;
    QVERIFY(!r.answer(0).has_value()); // no question yet
    r.start(rowsUpTo(3));
    QCOMPARE(r.total(), 3);

    // Question 1 answered wrong: it goes to the end; a second answer is ignored.
    const ChoiceQuestion q1 = r.nextQuestion(scripted({0, 0, 0}));
    QCOMPARE(q1.row, 1);
    QCOMPARE(r.answer(1), std::optional<bool>(false));
    QVERIFY(!r.accepting());
    QVERIFY(!r.answer(0).has_value());
    QCOMPARE(r.pending(), (QStringList{"2", "3", "1"}));
    QCOMPARE(r.done(), 0);

    // Question 2 right: removed. An empty place (D of a three-word round) is ignored.
    const ChoiceQuestion q2 = r.nextQuestion(scripted({0, 0, 2}));
    QCOMPARE(q2.row, 2);
    QCOMPARE(q2.options[3], 0);
    // An empty place returns no result and leaves the question open for a real answer.
    QVERIFY(!r.answer(3).has_value());
    QVERIFY(r.accepting());
    QCOMPARE(r.answer(2), std::optional<bool>(true));
    QCOMPARE(r.pending(), (QStringList{"3", "1"}));

    QCOMPARE(r.nextQuestion(scripted({0, 0, 0})).row, 3);
    QCOMPARE(r.answer(0), std::optional<bool>(true));
    QCOMPARE(r.nextQuestion(scripted({0, 0, 1})).row, 1); // the wrong one comes after the others
    QCOMPARE(r.answer(1), std::optional<bool>(true));
    QVERIFY(r.finished());
    QCOMPARE(r.done(), 3);
    QCOMPARE(r.rightCount(), 3);
    // wrongCount keeps the miss even though word 1 was later answered right. done and rightCount
    // count each word once.
    QCOMPARE(r.wrongCount(), 1);

    // A new round counts from zero.
    r.start(rowsUpTo(2));
    QCOMPARE(r.rightCount() + r.wrongCount() + r.done(), 0);
}

void TestReviewDrills::recallJudgementOpensOnce_data()
{
    using P = RecallCover::Place;
    QTest::addColumn<QList<P>>("clicks");
    QTest::addColumn<int>("opensAt"); // index of the click that opens the judgement, -1 never
    QTest::addColumn<int>("counted");
    // The judgement opens on the click that has uncovered both Word and Meaning. Repeated clicks
    // count once, and Roma never counts.
    QTest::newRow("word then meaning") << QList<P>{P::Word, P::Meaning} << 1 << 2;
    QTest::newRow("meaning twice, then word") << QList<P>{P::Meaning, P::Meaning, P::Word} << 2 << 2;
    QTest::newRow("romanisation only") << QList<P>{P::Roma, P::Roma, P::Roma} << -1 << 0;
    QTest::newRow("romanisation and word") << QList<P>{P::Roma, P::Word, P::Roma} << -1 << 1;
    QTest::newRow("again after opening") << QList<P>{P::Word, P::Meaning, P::Word, P::Meaning} << 1 << 2;
}

void TestReviewDrills::recallJudgementOpensOnce()
{
    QFETCH(QList<RecallCover::Place>, clicks);
    QFETCH(int, opensAt);
    QFETCH(int, counted);
    RecallCover cover;
    // uncover returns true only on the opening click; later clicks, even on new places, return
    // false.
    for (int i = 0; i < clicks.size(); ++i)
        QCOMPARE(cover.uncover(clicks[i]), i == opensAt);
    QCOMPARE(cover.counted(), counted);
    // reset must clear the counts and close the judgement before the next card.
    cover.reset();
    QCOMPARE(cover.counted(), 0);
    QVERIFY(!cover.judging());
}

HOSHI_TEST_GUILESS_MAIN(TestReviewDrills)
#include "test_reviewdrills.moc"
