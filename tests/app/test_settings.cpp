/*
 * Qt Test suite for `SettingsFile`, the section-and-key settings file the program reads and
 * writes. Each test builds its file inside a `QTemporaryDir`, opens a `SettingsFile` on that path
 * and checks its behaviour through reads with defaults and writes. The behaviours covered are
 * case-insensitive names, lines kept in place, several encodings and line ends, damaged bytes kept
 * aside, failed writes, removal of stale temporaries and reloading after outside edits.
 * `initTestCase` runs before every other slot, so the permission tests only run once its check has
 * passed. The two helpers do raw byte I/O, so the tests can plant exact file contents and inspect
 * exactly what was written.
 */
#include "AllSettingKeys.h"
#include "FileRights.h"
#include "TestHome.h"
#include "TestMain.h"
#include "app/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using hoshi::SettingsFile;

class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void missingFileReadsDefaults();
    void namesIgnoreCaseAndOtherLinesStay();
    void integersAndBooleans_data();
    void integersAndBooleans();
    void chineseTextRoundTrip();
    void garbageReadsDefaultsAndIsKept();
    void failedWriteKeepsOldFile();
    void restoreWritesRestoreValues();
    void encodingsAndLineEnds_data();
    void encodingsAndLineEnds();
    void largeFileParsedOnceOutsideEditsSeen();
    void staleTemporariesRemoved();
    void unwritableFileReportedOnce_data();
    void unwritableFileReportedOnce();
};

namespace {
// Truncates and writes the exact bytes. A failing `QVERIFY` or `QCOMPARE` here returns from this
// helper only, so the calling test records the failure but keeps running.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// Yields an empty array when the file cannot be opened, so a missing file and an empty file read
// the same.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Read-only files and folders must stop the writes also when the suite runs as root.
void TestSettings::initTestCase()
{
    // A non-empty result is shown by `QCOMPARE` as the reason the suite cannot run.
    QCOMPARE(hoshi::test::dropFileOverrides(), QString());
}

void TestSettings::missingFileReadsDefaults()
{
    QTemporaryDir dir;
    SettingsFile s(dir.filePath("Config.ini"));
    QCOMPARE(s.ReadInteger("System", "FirstPageTS", 1), 1);
    QCOMPARE(s.ReadBool("System", "Sound_TS", true), true);
    QCOMPARE(s.ReadString("MP3Out", "OutPath", "C:\\Hoshi第一册MP3"), QString("C:\\Hoshi第一册MP3"));
    // Reading never creates the file; only the first write below does.
    QVERIFY(!QFile::exists(dir.filePath("Config.ini")));
    QVERIFY(s.WriteInteger("System", "Hint_TS", 1));
    QVERIFY(QFile::exists(dir.filePath("Config.ini")));
}

void TestSettings::namesIgnoreCaseAndOtherLinesStay()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("; kept comment\r\n[WSYExercise]\r\nPX_Random=1\r\nOther=x\r\n[Mine]\r\nfree line without "
            "equals\r\n");
    f.close();
    SettingsFile s(path);
    // A lower-case section and a mixed-case key must still find the existing `PX_Random` line, and
    // the stored "0" then reads as false.
    QVERIFY(s.WriteString("wsyexercise", "pX_Random", "0"));
    QCOMPARE(s.ReadBool("WSYExercise", "PX_Random", true), false);
    QVERIFY(s.WriteString("System", "Tempo", "30"));
    // The `System` section did not exist, so the write above added it; this read uses yet another
    // spelling of both names.
    QCOMPARE(s.ReadInteger("SYSTEM", "tempo", 0), 30);
    // Reopens the same `QFile`, closed after seeding, to see what `SettingsFile` put on disk.
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    QVERIFY(text.contains("; kept comment"));
    QVERIFY(text.contains("Other=x"));
    QVERIFY(text.contains("free line without equals"));
    QCOMPARE(text.count("Random", Qt::CaseInsensitive), 1); // one key, updated in place
}

void TestSettings::integersAndBooleans_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("asInt");
    QTest::addColumn<bool>("asBool");
    QTest::newRow("one") << "1" << 1 << true;
    QTest::newRow("zero") << "0" << 0 << false;
    QTest::newRow("any non-zero is true") << "7" << 7 << true;
    QTest::newRow("negative") << "-50" << -50 << true;
    // Blanks around a number are trimmed, so "  12 " reads as 12.
    QTest::newRow("blanks around") << "  12 " << 12 << true;
    // With a default of true, `asBool` true here cannot tell a parsed value from the default; only
    // the integer column shows the default was used.
    QTest::newRow("not a number reads default") << "12abc" << 99 << true;
    QTest::newRow("empty reads default") << "" << 99 << true;
}

void TestSettings::integersAndBooleans()
{
    QFETCH(QString, stored);
    QFETCH(int, asInt);
    QFETCH(bool, asBool);
    QTemporaryDir dir;
    SettingsFile s(dir.filePath("Config.ini"));
    // The result of the write is not checked in this test; only the reads are.
    s.WriteString("A", "K", stored);
    QCOMPARE(s.ReadInteger("A", "K", 99), asInt);
    QCOMPARE(s.ReadBool("A", "K", true), asBool);
    // Booleans are stored as the text "0" and "1", as the string reads show.
    s.WriteBool("A", "B", false);
    QCOMPARE(s.ReadString("A", "B", "x"), QString("0"));
    s.WriteBool("A", "B", true);
    QCOMPARE(s.ReadString("A", "B", "x"), QString("1"));
}

void TestSettings::chineseTextRoundTrip()
{
    QTemporaryDir dir;
    SettingsFile s(dir.filePath("Config.ini"));
    s.WriteString("WordCJ", "Lesson", "Hoshi第12课");
    s.WriteString("MP3Out", "OutPath", "/home/学生/日语 MP3");
    // A second instance on the same path reads from disk, proving the text was encoded and
    // written, not only held in memory.
    SettingsFile again(dir.filePath("Config.ini"));
    QCOMPARE(again.ReadString("WordCJ", "Lesson", ""), QString("Hoshi第12课"));
    QCOMPARE(again.ReadString("MP3Out", "OutPath", ""), QString("/home/学生/日语 MP3"));
}

void TestSettings::garbageReadsDefaultsAndIsKept()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QByteArray junk;
    // 4096 bytes of a varied byte pattern; the test expects none of it to yield the keys read
    // below.
    for (int i = 0; i < 4096; ++i)
        junk.append(char((i * 7919) & 0xff));
    f.write(junk);
    f.close();
    SettingsFile s(path);
    QStringList kept;
    // The handler's second argument is the path of the copy; `kept` is captured by reference and
    // outlives `s`.
    s.setKeptAsideHandler([&](const QString &, const QString &copy) { kept << copy; });
    QCOMPARE(s.ReadInteger("System", "SkinColor", 0), 0);
    QCOMPARE(s.ReadString("WordCJ", "Lesson", "Hoshi第1课"), QString("Hoshi第1课"));
    QVERIFY(s.WriteInteger("System", "SkinColor", 3));
    QCOMPARE(s.ReadInteger("System", "SkinColor", 0), 3);
    // Bytes that decode to nothing are kept, unchanged, before the first rewrite, and only once.
    QVERIFY(s.WriteInteger("System", "Tempo", 4));
    QCOMPARE(kept.size(), 1);
    QCOMPARE(QDir(dir.path()).entryList({"Config.ini.damaged-*"}).size(), 1);
    QCOMPARE(readBytes(kept.first()), junk);
}

void TestSettings::failedWriteKeepsOldFile()
{
    QTemporaryDir dir;
    const QString sub = dir.filePath("ro");
    QDir().mkpath(sub);
    const QString path = sub + "/Config.ini";
    SettingsFile s(path);
    QVERIFY(s.WriteString("System", "Tempo", "10"));
    // Removing write permission from the folder, not the file, makes the next write fail; the
    // listing below shows no partial file is left beside `Config.ini`.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    QVERIFY(!QFileInfo(sub).isWritable());
    QVERIFY(!s.WriteString("System", "Tempo", "20"));
    QCOMPARE(s.ReadInteger("System", "Tempo", 0), 10);
    QCOMPARE(QDir(sub).entryList(QDir::Files), QStringList{"Config.ini"});
    // Write permission is restored so `QTemporaryDir` can delete the folder's contents.
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestSettings::restoreWritesRestoreValues()
{
    QTemporaryDir dir;
    SettingsFile s(dir.filePath("Config.ini"));
    s.WriteInteger("System", "MyFormState", 1);
    s.WriteInteger("WordCJ", "RecordWZ", 7);
    s.WriteInteger("System", "Tempo", 30);
    // Resets every key in `allSettingKeys()` to its restore value, which can differ from the
    // default a reader passes.
    hoshi::restoreDefaults(s, allSettingKeys());
    // Values where restore differs from the reading default.
    QCOMPARE(s.ReadInteger("WordMini", "JGTime", 1), 2);
    QCOMPARE(s.ReadInteger("MP3Out", "JGTime", 1), 2);
    QCOMPARE(s.ReadInteger("WordFX", "TXie_Learn_Mode", 1), 0);
    QCOMPARE(s.ReadInteger("System", "FirstPageTS", 1), 0);
    QCOMPARE(s.ReadBool("WSYExercise", "PX_Random", true), false);
    QCOMPARE(s.ReadString("System", "FirstRun", ""), QString("1"));
    QCOMPARE(s.ReadInteger("System", "Tempo", 5), 0);
    // Keys restore leaves alone.
    QCOMPARE(s.ReadInteger("System", "MyFormState", 0), 1);
    QCOMPARE(s.ReadInteger("WordCJ", "RecordWZ", 0), 7);
    // Restore must not create keys it does not reset.
    QVERIFY(!s.ValueExists("Game01", "GameTime"));
}

void TestSettings::encodingsAndLineEnds_data()
{
    QTest::addColumn<QByteArray>("bytes");
    const QString text = QStringLiteral("[WordCJ]\nLesson=Hoshi第3课\n[System]\nTempo=5\n");
    // Builds UTF-16 text with its byte-order mark. Each `QChar` becomes two bytes, for example '['
    // (0x005B) becomes 5B 00 little-endian or 00 5B big-endian.
    auto utf16 = [&](bool little) {
        QByteArray b = little ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
            b.append(little ? lo : hi).append(little ? hi : lo);
        }
        return b;
    };
    // Code page 936 bytes with CRLF ends and no mark; they must read back as the same lesson text
    // as the other rows.
    QByteArray gbk = "[WordCJ]\r\nLesson=Hoshi\xB5\xDA"
                     "3\xBF\xCE\r\n[System]\r\nTempo=5\r\n";
    QTest::newRow("utf-8 LF") << text.toUtf8();
    // UTF-8 mark followed by CRLF line ends.
    QTest::newRow("utf-8 with mark, CRLF") << "\xEF\xBB\xBF" + QString(text).replace("\n", "\r\n").toUtf8();
    QTest::newRow("utf-8 CR only") << QString(text).replace("\n", "\r").toUtf8();
    QTest::newRow("utf-16 little-endian") << utf16(true);
    QTest::newRow("utf-16 big-endian") << utf16(false);
    QTest::newRow("code page 936") << gbk;
}

void TestSettings::encodingsAndLineEnds()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    writeBytes(path, bytes);
    SettingsFile s(path);
    QCOMPARE(s.ReadString("WordCJ", "Lesson", "?"), QStringLiteral("Hoshi第3课"));
    QCOMPARE(s.ReadInteger("System", "Tempo", 0), 5);
    QVERIFY(s.WriteInteger("System", "Tempo", 6));
    // Written back as UTF-8: the text survives and the keys are updated in place.
    const QByteArray written = readBytes(path);
    // Whatever the input encoding or line ends, the file comes back as UTF-8 with CRLF after each
    // line.
    QVERIFY(written.contains("Lesson=Hoshi第3课\r\n"));
    // Single counts show the `Tempo` write replaced the existing line rather than appending a
    // second section or key.
    QCOMPARE(written.count("[System]"), 1);
    QCOMPARE(written.count("Tempo="), 1);
    SettingsFile again(path);
    QCOMPARE(again.ReadString("WordCJ", "Lesson", "?"), QStringLiteral("Hoshi第3课"));
    QCOMPARE(again.ReadInteger("System", "Tempo", 0), 6);
    // Every byte decoded: nothing to keep aside.
    QVERIFY(QDir(dir.path()).entryList({"Config.ini.damaged-*"}).isEmpty());
}

void TestSettings::largeFileParsedOnceOutsideEditsSeen()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    QByteArray big = "[System]\r\nTempo=5\r\n[Filler]\r\n";
    for (int i = 0; i < 400000; ++i)
        big += "Key" + QByteArray::number(i) + "=some value of a line\r\n";
    writeBytes(path, big);
    // One parse of the file, timed on this machine as it is loaded now: 2000 reads that each
    // parsed again would take about 2000 of these, reads from the parsed file a small part.
    QElapsedTimer t;
    t.start();
    SettingsFile s(path);
    QCOMPARE(s.ReadInteger("System", "Tempo", 0), 5);
    // Clamped to 1 ms so a very fast parse still gives a usable bound. Example: a 40 ms parse
    // allows 2000 ms for the 2000 reads, whereas reparsing on each read would take about 80000 ms.
    const qint64 oneParse = std::max<qint64>(t.elapsed(), 1);
    t.restart();
    for (int i = 0; i < 2000; ++i)
        QCOMPARE(s.ReadInteger("System", "Tempo", 0), 5);
    QVERIFY2(
        t.elapsed() < 50 * oneParse,
        qPrintable(QStringLiteral("2000 reads took %1 ms, one parse %2 ms").arg(t.elapsed()).arg(oneParse)));
    QCOMPARE(s.ReadString("Filler", "Key399999", ""), QStringLiteral("some value of a line"));

    // Writes reach the file at once; a change made outside is seen, even at the same size.
    QVERIFY(s.WriteInteger("System", "Tempo", 7));
    // The rewrite keeps line order, so the changed key stays at the top of the file.
    QVERIFY(readBytes(path).startsWith("[System]\r\nTempo=7\r\n"));
    QByteArray edited = readBytes(path);
    // "7" to "8" keeps the file the same size. Pushing the modification time 5 s ahead makes the
    // edit differ by time, even if the rewrite landed in the same timestamp tick.
    edited.replace("Tempo=7", "Tempo=8");
    writeBytes(path, edited);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime));
    f.close();
    QCOMPARE(s.ReadInteger("System", "Tempo", 0), 8);
    // This rewrite changes the size without touching the time, and it drops the `Filler` section,
    // so its key falls back to "gone".
    writeBytes(path, "[System]\nTempo=9\n");
    QCOMPARE(s.ReadInteger("System", "Tempo", 0), 9);
    QCOMPARE(s.ReadString("Filler", "Key1", "gone"), QStringLiteral("gone"));
}

void TestSettings::staleTemporariesRemoved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    writeBytes(path, "[System]\nTempo=3\n");
    // A suffixed copy of `Config.ini` is removed when the file is opened. A `.bak` file and a
    // suffixed copy of another file must survive.
    writeBytes(path + ".a1B2c3", "half written");
    writeBytes(path + ".bak", "kept");
    writeBytes(dir.filePath("Other.ini.a1B2c3"), "kept");
    SettingsFile s(path);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
             (QStringList{"Config.ini", "Config.ini.bak", "Other.ini.a1B2c3"}));
    QCOMPARE(s.ReadInteger("System", "Tempo", 0), 3);
}

void TestSettings::unwritableFileReportedOnce_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("read-only file") << false;
    QTest::newRow("folder of that name") << true;
}

void TestSettings::unwritableFileReportedOnce()
{
    QFETCH(bool, folder);
    QTemporaryDir dir;
    const QString path = dir.filePath("Config.ini");
    if (folder) {
        // A folder with the settings file's name makes every write fail and every read return its
        // default, hence 0 rather than 3 below.
        QVERIFY(QDir().mkpath(path));
    } else {
        writeBytes(path, "[System]\nTempo=3\n");
        QFile::setPermissions(path, QFile::ReadOwner);
        QVERIFY(!QFileInfo(path).isWritable());
    }
    SettingsFile s(path);
    QStringList reports;
    // Two failed writes must produce a single report carrying the absolute path and a non-empty
    // reason.
    s.setWriteFailureHandler([&](const QString &where, const QString &reason) {
        QVERIFY(!reason.isEmpty());
        reports << where;
    });
    QVERIFY(!s.WriteInteger("System", "Tempo", 4));
    QVERIFY(!s.WriteInteger("System", "Tempo", 5));
    QCOMPARE(reports, QStringList{QFileInfo(path).absoluteFilePath()});
    QCOMPARE(s.ReadInteger("System", "Tempo", 0), folder ? 0 : 3);
    // Permissions are restored so the temporary folder can be removed.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

HOSHI_TEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
