// The review log survives the program being killed (SIGKILL) in the middle of writing: after
// every kill the file opens without damage, holds the answers in one unbroken sequence, and
// keeps every answer the writer had reported as committed.
#include "TestMain.h"
#include "stats/ReviewLog.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

using namespace hoshi;
using namespace hoshi::stats;

class TestReviewLogKill : public QObject
{
    Q_OBJECT
private slots:
    void survivesKillsDuringWrites();
};

void TestReviewLogKill::survivesKillsDuringWrites()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ReviewLog.db");
    QRandomGenerator random(20261213);
    constexpr int Kills = 200;
    qint64 committed = 0;
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < Kills; ++round) {
        QProcess writer;
        writer.setProcessChannelMode(QProcess::SeparateChannels);
        writer.start(QStringLiteral(HOSHI_REVIEWLOG_WRITER), {path});
        QVERIFY(writer.waitForStarted());
        // Let it commit a random number of answers, then kill it after a random jitter, so the
        // kill falls at any moment of a write.
        const int wanted = 1 + int(random.bounded(2));
        QByteArray out;
        while (out.count('\n') < wanted && writer.waitForReadyRead(5000))
            out += writer.readAllStandardOutput();
        QVERIFY2(out.count('\n') >= wanted, qPrintable(writer.readAllStandardError()));
        QThread::usleep(random.bounded(3000)); // the random moment itself, not a wait for a condition
        writer.kill();
        QVERIFY(writer.waitForFinished(5000));
        out += writer.readAllStandardOutput();
        const QList<QByteArray> lines = out.trimmed().split('\n');
        committed = std::max(committed, lines.last().toLongLong());

        ReviewLog log(path);
        log.open();
        QVERIFY2(log.keptAs().isEmpty(), qPrintable(QString("damaged after kill %1").arg(round)));
        const QList<Answer> answers = log.answers();
        QVERIFY2(
            answers.size() >= committed,
            qPrintable(
                QString("kill %1: %2 answers, %3 committed").arg(round).arg(answers.size()).arg(committed)));
        for (int i = 0; i < answers.size(); ++i)
            QCOMPARE(answers[i].item, QString("N%1").arg(i + 1));
        committed = answers.size();
    }
    qInfo("%d kills in %lld ms, %lld answers kept", Kills, clock.elapsed(), committed);
}

HOSHI_TEST_GUILESS_MAIN(TestReviewLogKill)
#include "test_reviewlog_kill.moc"
