// The command line: help, version, --home and the refusal of anything else.
#include "TestMain.h"
#include "app/CommandLine.h"

#include <QtTest>

using namespace hoshi;
using Action = CommandLine::Action;

// Each row gives the arguments, the expected action, the expected home folder, and a piece of text
// the output must contain.
class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("outputHas");

        // With no options the program runs, and both home and output stay empty.
        QTest::newRow("nothing") << QStringList{"hoshi"} << Action::Run << ""
                                 << "";
        QTest::newRow("--help") << QStringList{"/usr/bin/hoshi", "--help"} << Action::Help << ""
                                << "Usage: hoshi [options]";
        QTest::newRow("--help names --home") << QStringList{"hoshi", "--help"} << Action::Help << ""
                                             << "--home <FOLDER>";
        QTest::newRow("-h") << QStringList{"hoshi", "-h"} << Action::Help << ""
                            << "--version";
        // The version output is the program name followed by the HOSHI_VERSION value it was built
        // with.
        QTest::newRow("--version") << QStringList{"hoshi", "--version"} << Action::Version << ""
                                   << QStringLiteral("hoshi " HOSHI_VERSION);
        QTest::newRow("--home FOLDER") << QStringList{"hoshi", "--home", "/tmp/p"} << Action::Run << "/tmp/p"
                                       << "";
        QTest::newRow("--home=FOLDER") << QStringList{"hoshi", "--home=/tmp/q"} << Action::Run << "/tmp/q"
                                       << "";
        // Qt's own -platform option is accepted, and the program runs.
        QTest::newRow("Qt's own option")
            << QStringList{"hoshi", "-platform", "offscreen"} << Action::Run << ""
            << "";
        QTest::newRow("unknown option") << QStringList{"hoshi", "--bogus"} << Action::Error << ""
                                        << "bogus";
        // A --home with no folder after it is an error, and its message points to --help.
        QTest::newRow("--home without folder") << QStringList{"hoshi", "--home"} << Action::Error << ""
                                               << "--help";
        QTest::newRow("--home empty") << QStringList{"hoshi", "--home="} << Action::Error << ""
                                      << "--home";
        // A plain argument that is not an option is refused, and the message names it.
        QTest::newRow("stray argument") << QStringList{"hoshi", "lesson3"} << Action::Error << ""
                                        << "lesson3";
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(Action, action);
        QFETCH(QString, home);
        QFETCH(QString, outputHas);
        const CommandLine c = parseCommandLine(arguments);
        QCOMPARE(int(c.action), int(action));
        QCOMPARE(c.home, home);
        // Every output contains the empty string, so rows with empty outputHas pass this check. On
        // failure the whole output is printed.
        QVERIFY2(c.output.contains(outputHas), qPrintable(c.output));
        // There is output exactly when the action is not Run.
        QCOMPARE(c.output.isEmpty(), action == Action::Run);
    }
};

HOSHI_TEST_GUILESS_MAIN(TestCommandLine)
#include "test_commandline.moc"
