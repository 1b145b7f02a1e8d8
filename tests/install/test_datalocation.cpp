// Where the program reads and writes: portable and installed decisions, and the paths the
// rest of the program asks for in each.
#include "FileRights.h"
#include "TestHome.h"
#include "TestMain.h"
#include "content/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace hoshi;

// All folders are made under m_root, a temporary folder. The user's config, data and cache folders
// are also redirected there, so no test touches the real home.
class TestDataLocation : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;

    // The folder is created with its parents, and the absolute path is returned. Files created
    // under it are removed with m_root when the test ends.
    QString makeFolder(const QString &relative)
    {
        const QString path = m_root.filePath(relative);
        QDir().mkpath(path);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // A read-only folder must read as such also when the suite runs as root.
        QCOMPARE(hoshi::test::dropFileOverrides(), QString());
        // The names the program gives itself, which name its user folders.
        QCoreApplication::setOrganizationName(QStringLiteral("Hoshi"));
        QCoreApplication::setApplicationName(QStringLiteral("hoshi"));
        // The user's folders of this test live in the temporary folder.
        qputenv("XDG_CONFIG_HOME", m_root.filePath(QStringLiteral("home/.config")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", m_root.filePath(QStringLiteral("home/.local/share")).toLocal8Bit());
        qputenv("XDG_CACHE_HOME", m_root.filePath(QStringLiteral("home/.cache")).toLocal8Bit());
        // Only portable, other and prefix/share/hoshi hold a data folder, while empty holds none.
        makeFolder(QStringLiteral("portable/data"));
        makeFolder(QStringLiteral("other/data"));
        makeFolder(QStringLiteral("prefix/bin"));
        makeFolder(QStringLiteral("prefix/share/hoshi/data"));
        makeFolder(QStringLiteral("empty"));
    }

    // The rows give the order of precedence: --home first, then HOSHI_HOME, then an executable
    // folder beside data/, then the installed prefix. With no data/ anywhere, the executable
    // folder itself is used as portable.
    void decision_data()
    {
        QTest::addColumn<QString>("homeOption");
        QTest::addColumn<QString>("homeEnv");
        QTest::addColumn<QString>("executableDir");
        QTest::addColumn<bool>("portable");
        QTest::addColumn<QString>("programDir");

        QTest::newRow("executable beside data/") << ""
                                                 << ""
                                                 << "portable" << true << "portable";
        QTest::newRow("installed prefix") << ""
                                          << ""
                                          << "prefix/bin" << false << "prefix/share/hoshi";
        QTest::newRow("HOSHI_HOME over the install") << ""
                                                     << "other"
                                                     << "prefix/bin" << true << "other";
        QTest::newRow("--home over HOSHI_HOME") << "portable"
                                                << "other"
                                                << "prefix/bin" << true << "portable";
        QTest::newRow("--home over a portable executable") << "other"
                                                           << ""
                                                           << "portable" << true << "other";
        QTest::newRow("no course anywhere") << ""
                                            << ""
                                            << "empty" << true << "empty";
    }

    void decision()
    {
        QFETCH(QString, homeOption);
        QFETCH(QString, homeEnv);
        QFETCH(QString, executableDir);
        QFETCH(bool, portable);
        QFETCH(QString, programDir);
        // An empty value stays empty, meaning the option or variable was not given.
        auto inRoot = [this](const QString &p) { return p.isEmpty() ? p : m_root.filePath(p); };

        const DataLocation l = decideDataLocation(inRoot(homeOption), inRoot(homeEnv), inRoot(executableDir));
        QCOMPARE(l.mode == DataLocation::Mode::Portable, portable);
        // The paths are compared in canonical form, so a relative part such as prefix/bin/.. still
        // matches prefix/share/hoshi.
        QCOMPARE(QDir(l.programDir).canonicalPath(), QDir(inRoot(programDir)).canonicalPath());
        QVERIFY(!l.readOnlyPortable);
        // Installed mode takes settings, learner data and Temp from the XDG folders under m_root.
        if (!portable) {
            QCOMPARE(l.configDir, m_root.filePath(QStringLiteral("home/.config/Hoshi/hoshi")));
            QCOMPARE(l.dataDir, m_root.filePath(QStringLiteral("home/.local/share/Hoshi/hoshi")));
            QCOMPARE(l.tempDir, m_root.filePath(QStringLiteral("home/.cache/Hoshi/hoshi/Temp")));
        }
    }

    void readOnlyPortableFolderWritesToUserFolders()
    {
        const QString folder = makeFolder(QStringLiteral("readonly/data"));
        const QString top = QFileInfo(folder).absolutePath();
        // Write permission is removed from the folder given as --home.
        QFile::setPermissions(top, QFile::ReadOwner | QFile::ExeOwner);
        QVERIFY(!QFileInfo(top).isWritable());
        const DataLocation l =
            decideDataLocation(top, QString(), m_root.filePath(QStringLiteral("prefix/bin")));
        // Permissions are restored before any assertion, so a failed comparison cannot leave a
        // folder that the temporary folder cannot delete.
        QFile::setPermissions(top, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(l.mode, DataLocation::Mode::Installed);
        QVERIFY(l.readOnlyPortable);
        // The unwritable folder is still the program folder to read from, while writes go to the
        // user folders of installed mode.
        QCOMPARE(l.programDir, top);
    }

    // Reads come from the shared folder; settings, learner data and Temp/ from the user's.
    void installedPaths()
    {
        // setDataLocation sets the location that programDir, programPath, writablePath and
        // dataLocationText then use.
        setDataLocation(
            decideDataLocation(QString(), QString(), m_root.filePath(QStringLiteral("prefix/bin"))));
        const QString shared = m_root.filePath(QStringLiteral("prefix/share/hoshi"));
        const QString home = m_root.filePath(QStringLiteral("home"));
        QCOMPARE(programDir(), shared);
        // Backslashes in the asked path become slashes.
        QCOMPARE(programPath(QStringLiteral("data\\Content.ini")),
                 shared + QStringLiteral("/data/Content.ini"));
        QCOMPARE(programPath(QStringLiteral("Help/index.html")), shared + QStringLiteral("/Help/index.html"));
        // Temp and the paths under it are sent to the cache folder, not the shared folder.
        QCOMPARE(programPath(QStringLiteral("Temp")), home + QStringLiteral("/.cache/Hoshi/hoshi/Temp"));
        QCOMPARE(programPath(QStringLiteral("Temp\\Sound.mp3")),
                 home + QStringLiteral("/.cache/Hoshi/hoshi/Temp/Sound.mp3"));
        QCOMPARE(programPath(QStringLiteral("Templates/x")), shared + QStringLiteral("/Templates/x"));
        QCOMPARE(writablePath(QStringLiteral("Config.ini")),
                 home + QStringLiteral("/.config/Hoshi/hoshi/Config.ini"));
        QCOMPARE(writablePath(QStringLiteral("data\\WZStrList.dat")),
                 home + QStringLiteral("/.local/share/Hoshi/hoshi/data/WZStrList.dat"));
        // The data folder in the user's data folder exists after the paths above have been asked
        // for.
        QVERIFY(QFileInfo(home + QStringLiteral("/.local/share/Hoshi/hoshi/data")).isDir());
        QVERIFY(!fellBackToUserFolder());
        QVERIFY(dataLocationText().contains(home + QStringLiteral("/.config/Hoshi/hoshi")));
    }

    void portablePaths()
    {
        const QString folder = m_root.filePath(QStringLiteral("portable"));
        // Given a portable folder, every path below it (Temp, settings and data) stays inside that
        // folder.
        setDataLocation(decideDataLocation(folder, QString(), QString()));
        QCOMPARE(programPath(QStringLiteral("Temp\\Sound.mp3")), folder + QStringLiteral("/Temp/Sound.mp3"));
        QCOMPARE(writablePath(QStringLiteral("Config.ini")), folder + QStringLiteral("/Config.ini"));
        QCOMPARE(writablePath(QStringLiteral("data\\WZStrList.dat")),
                 folder + QStringLiteral("/data/WZStrList.dat"));
        QVERIFY(dataLocationText().contains(folder));
    }
};

HOSHI_TEST_GUILESS_MAIN(TestDataLocation)
#include "test_datalocation.moc"
