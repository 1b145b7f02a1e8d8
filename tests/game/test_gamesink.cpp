// The words of a game heard at the null sink: every click on a word plays its recording, as
// recorded from the sink's monitor. It records the shared sink, so it runs alone.

#include "GameSession.h"
#include "MonitorCapture.h"
#include "TestMain.h"

#include <QElapsedTimer>

using namespace hoshi;
using namespace hoshi::game;
using namespace hoshi::gametest;

class TestGameSink : public QObject
{
    Q_OBJECT

private slots:
    void everyClickedWordIsHeard();
};

void TestGameSink::everyClickedWordIsHeard()
{
    QElapsedTimer clock;
    clock.start();
    testing::MonitorCapture capture;
    QVERIFY2(capture.start(clock), "the sink's monitor cannot be recorded");
    QTRY_VERIFY_WITH_TIMEOUT(capture.settled(), 5000);

    Session s;
    s.set(QStringLiteral("SoundTS"), 0); // no success sounds: only recordings reach the sink
    WordGameFrame *f = s.open();
    QVERIFY(f);
    const auto ms = [&](qint64 samples) { return samples * 1000 / capture.rate(); };
    // Quiet: the last 300 ms at the sink hold no sound (a word or the sound between rounds).
    const auto quiet = [&] {
        const qint64 end = capture.sampleCount();
        const qint64 from = end - capture.rate() * 3 / 10;
        return from > 0 && capture.segments(from, end).empty();
    };

    int dealt = 0;
    while (dealt < Lesson9Codes.size()) {
        QTRY_VERIFY_WITH_TIMEOUT(f->board().pairCount() > 0 && f->board().joins().isEmpty(), 5000);
        const int n = f->board().pairCount();
        for (int row = 0; row < n; ++row) {
            const QString word = Lesson9[dealt + row];
            QTRY_VERIFY_WITH_TIMEOUT(quiet(), 5000);
            const qint64 clickNs = clock.nsecsElapsed();
            const qint64 clickSample = capture.sampleAtNs(double(clickNs));
            click(f, {Side::Word, row});
            // Heard, and played to its end, within a few seconds of the click.
            std::vector<std::pair<qint64, qint64>> heard;
            const bool ended = QTest::qWaitFor(
                [&] {
                    heard = capture.segments(clickSample, capture.sampleCount());
                    return !heard.empty()
                           && capture.sampleCount() - heard.front().second > capture.rate() / 5;
                },
                5000);
            QVERIFY2(ended, qPrintable(word + QStringLiteral(" was not heard")));
            const qint64 lag = ms(heard.front().first - clickSample);
            const qint64 length = ms(heard.front().second - heard.front().first);
            qInfo() << word << "heard" << lag << "ms after the click, for" << length << "ms";
            QVERIFY2(lag <= 500, qPrintable(word + QStringLiteral(": %1 ms").arg(lag)));
            QVERIFY2(length >= 350, qPrintable(word + QStringLiteral(": %1 ms long").arg(length)));
            QCOMPARE(s.sound->clips.last().code, Lesson9Codes[dealt + row]);
            click(f, {Side::Meaning, meaningRowOf(f, row)});
            QCOMPARE(f->board().joins().size(), row + 1);
        }
        dealt += n;
    }
    QCOMPARE(s.sound->clips.size(), Lesson9Codes.size());
    QTRY_COMPARE(s.asked.size(), 1); // the game is won
}

HOSHI_TEST_MAIN(TestGameSink)
#include "test_gamesink.moc"
