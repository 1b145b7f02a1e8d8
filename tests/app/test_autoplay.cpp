// The auto-play owner: who owns it after views take it and give it back, which view the end
// of a clip goes to, and that a view that went away is neither called nor given it back.
#include "TestMain.h"
#include "app/AutoPlay.h"
#include "app/AutoPlayHost.h"

#include <QtTest>

#include <map>
#include <memory>

using namespace hoshi;

namespace {

struct NamedHost : AutoPlayHost
{
    NamedHost(QString name, QStringList &calls) : name(std::move(name)), calls(calls) {}
    void autoPlayClipDone() override { calls << name; }
    QString name;
    QStringList &calls;
};

} // namespace

class TestAutoPlay : public QObject
{
    Q_OBJECT

private slots:
    void stepsLeaveOwnerAndCalls_data();
    void stepsLeaveOwnerAndCalls();
    void ownerRecordGoneBeforeItsHost();
};

// Steps: "take X" (X = A, B, S or - for none), "back X", "start", "stop", "clip", "delete X".
// S stands for the word strip, which takes auto-play over the view of the main window and
// gives it back when it hides.
void TestAutoPlay::stepsLeaveOwnerAndCalls_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("owner"); // "-" for none
    QTest::addColumn<QStringList>("calls");

    QTest::newRow("strip gives back to the view it took from")
        << QStringList{"take A", "take S", "back S"} << "A" << QStringList{};
    QTest::newRow("strip gives back to no owner")
        << QStringList{"take -", "take S", "back S"} << "-" << QStringList{};
    QTest::newRow("give back after another view took over")
        << QStringList{"take A", "take S", "take B", "back S"} << "B" << QStringList{};
    QTest::newRow("strip taking it twice still gives back to the view")
        << QStringList{"take A", "take S", "take S", "back S"} << "A" << QStringList{};
    QTest::newRow("give back by a view that does not own")
        << QStringList{"take A", "back S"} << "A" << QStringList{};
    QTest::newRow("frame release leaves no owner")
        << QStringList{"take S", "take A", "take -"} << "-" << QStringList{};
    QTest::newRow("previous owner gone before the give back")
        << QStringList{"take A", "take S", "delete A", "back S"} << "-" << QStringList{};

    QTest::newRow("clip end to the playing owner only")
        << QStringList{"take A", "start", "clip", "take S", "clip", "take -", "clip"} << "-"
        << QStringList{"A", "S"};
    QTest::newRow("no clip end while not playing")
        << QStringList{"take A", "clip", "start", "stop", "clip"} << "A" << QStringList{};
    QTest::newRow("clip end back with the owner given back")
        << QStringList{"take A", "start", "take S", "back S", "clip"} << "A" << QStringList{"A"};
    QTest::newRow("owner gone: nobody called")
        << QStringList{"take A", "start", "delete A", "clip"} << "-" << QStringList{};
}

void TestAutoPlay::stepsLeaveOwnerAndCalls()
{
    QFETCH(QStringList, steps);
    QStringList calls;
    std::map<QString, std::unique_ptr<NamedHost>> hosts;
    for (const char *name : {"A", "B", "S"})
        hosts[name] = std::make_unique<NamedHost>(name, calls);
    AutoPlay autoPlay;
    const auto host = [&hosts](const QString &name) -> AutoPlayHost * {
        return name == "-" ? nullptr : hosts.at(name).get();
    };

    for (const QString &step : steps) {
        const QString verb = step.section(' ', 0, 0), arg = step.section(' ', 1);
        if (verb == "take")
            autoPlay.take(host(arg));
        else if (verb == "back")
            autoPlay.giveBack(host(arg));
        else if (verb == "start")
            autoPlay.start();
        else if (verb == "stop")
            autoPlay.stop();
        else if (verb == "clip")
            autoPlay.clipFinished();
        else if (verb == "delete")
            hosts.at(arg).reset();
        else
            QFAIL(qPrintable("unknown step " + step));
    }

    QFETCH(QString, owner);
    const auto *named = static_cast<const NamedHost *>(autoPlay.owner());
    QCOMPARE(named ? named->name : QStringLiteral("-"), owner);
    QTEST(calls, "calls");
}

// A host that outlives the record it took ownership in (the shell goes before the strip's
// window) does not reach back into it when it goes.
void TestAutoPlay::ownerRecordGoneBeforeItsHost()
{
    QStringList calls;
    auto view = std::make_unique<NamedHost>("A", calls);
    auto autoPlay = std::make_unique<AutoPlay>();
    autoPlay->take(view.get());
    autoPlay->start();
    QVERIFY(autoPlay->owns(view.get()));
    autoPlay.reset();
    view.reset();
    QVERIFY(calls.isEmpty());
}

HOSHI_TEST_GUILESS_MAIN(TestAutoPlay)
#include "test_autoplay.moc"
