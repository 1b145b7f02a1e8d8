// The unfinished-word store and its progress keys under kills: a process that saves in a loop
// is killed at random moments, and each time the next start must offer exactly the words of
// the last finished save or of the save that was cut off, never a mix and never nothing
// while words are stored.

#include "TestHome.h"
#include "TestMain.h"

#include "QuietPrompt.h"

#include "app/Globals.h"
#include "app/Settings.h"
#include "content/ContentDatabases.h"
#include "words/SettingKeys.h"
#include "words/drill/UnfinishedStore.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <random>

using namespace hoshi;
using namespace hoshi::words;

namespace {

// What a start offers: nothing, or `count` words of one save.
struct Offer
{
    bool offered = false;
    int count = 0;
    qint64 save = -1;
    bool operator==(const Offer &) const = default;
    QString toString() const
    {
        return offered ? QStringLiteral("%1 words of save %2").arg(count).arg(save)
                       : QStringLiteral("nothing");
    }
};

Offer offerOfSave(qint64 save, int words)
{
    return words > 0 ? Offer{true, words, save} : Offer{};
}

// The offer of the next start, or an error text when it is not one consistent save.
Offer nextStartOffer(QString *error)
{
    auto &dbs = ContentDatabases::instance();
    dbs.closeAll();
    QuietPrompt prompt;
    const OpeningMode mode = modeOnOpening(WordFrameKind::FirstMemorisation, prompt);
    if (cfg::WordCJ::FinishProgress.read() != 1)
        return {};
    if (mode.mode != cjmode::Spelling)
        *error = QStringLiteral("opens in mode %1").arg(mode.mode);
    Offer offer{true, cfg::WordCJ::ResidualRecordCount.read(), -1};
    Statement rows(dbs.database(dbname::UnFinished), QStringLiteral("select SoundCode from UnFinishedWord1"));
    int stored = 0;
    while (rows.step()) {
        ++stored;
        const qint64 save = rows.text(0).toLongLong();
        if (offer.save >= 0 && save != offer.save)
            *error = QStringLiteral("stored words of saves %1 and %2").arg(offer.save).arg(save);
        offer.save = save;
    }
    if (stored != offer.count)
        *error = QStringLiteral("%1 words announced, %2 stored").arg(offer.count).arg(stored);
    return offer;
}

} // namespace

class TestStoreKill : public QObject
{
    Q_OBJECT
private slots:
    void killAtRandomMoments();
};

void TestStoreKill::killAtRandomMoments()
{
    TestHome home;
    ContentDatabases::instance().closeAll();
    ContentDatabases::instance().configure();
    openSettingsFile();

    std::mt19937 random(20261213);
    std::uniform_int_distribution<int> delayMs(0, 30);
    // STORE_KILL_RUNS may ask for more (or, while developing, fewer) kills.
    const int runs =
        qEnvironmentVariableIsSet("STORE_KILL_RUNS") ? qEnvironmentVariableIntValue("STORE_KILL_RUNS") : 200;
    int cutOff = 0, keptOld = 0, tookNew = 0;
    Offer before; // what the last start offered
    for (int run = 0; run < runs; ++run) {
        QProcess saver;
        saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        saver.start(QStringLiteral(STORE_SAVE_LOOP), {QString::number(qint64(run) * 1000000)});
        QVERIFY2(saver.waitForStarted(10000), qPrintable(saver.errorString()));
        QByteArray out;
        while (!out.contains("begin") && saver.waitForReadyRead(10000))
            out += saver.readAllStandardOutput();
        QVERIFY2(out.contains("begin"), "the saver never began a save");
        // The kill lands anywhere in a save, or between two.
        const QDeadlineTimer killAt(delayMs(random));
        while (!killAt.hasExpired() && saver.waitForReadyRead(int(killAt.remainingTime())))
            out += saver.readAllStandardOutput();
        ::kill(pid_t(saver.processId()), SIGKILL);
        QVERIFY(saver.waitForFinished(10000));
        out += saver.readAllStandardOutput();

        // The last finished save and the one in flight, from the saver's own report.
        Offer finished = before, inFlight = before;
        bool open = false;
        for (const QByteArray &line : out.split('\n')) {
            const QList<QByteArray> f = line.split(' ');
            if (f.value(0) == "begin") {
                inFlight = offerOfSave(f.value(1).toLongLong(), f.value(2).toInt());
                open = true;
            } else if (f.value(0) == "end") {
                finished = inFlight;
                open = false;
            }
        }
        if (!open)
            inFlight = finished;

        QString error;
        const Offer offer = nextStartOffer(&error);
        QVERIFY2(error.isEmpty(), qPrintable(QStringLiteral("run %1: %2").arg(run).arg(error)));
        QVERIFY2(offer == finished || offer == inFlight,
                 qPrintable(QStringLiteral("run %1: offers %2; expected %3 or %4")
                                .arg(run)
                                .arg(offer.toString(), finished.toString(), inFlight.toString())));
        cutOff += open ? 1 : 0;
        keptOld += open && offer == finished && !(finished == inFlight) ? 1 : 0;
        tookNew += open && offer == inFlight && !(finished == inFlight) ? 1 : 0;
        before = offer;
    }
    qInfo("%d kills, %d inside a save: %d kept the old words, %d the new", runs, cutOff, keptOld, tookNew);
    // The kills must actually land inside saves for the test to mean anything.
    QVERIFY(cutOff > runs / 4);
    ContentDatabases::instance().closeAll();
}

HOSHI_TEST_GUILESS_MAIN(TestStoreKill)
#include "test_storekill.moc"
