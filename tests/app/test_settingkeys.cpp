/*
 * Checks the typed setting constants against the table of all keys. Names are unique ignoring
 * case, absent keys read defaults that match the table's text, and writes round-trip and reach the
 * file. Writes into a read-only folder return false, and indexed and catalogue keys resolve. init
 * points the global g::settingsFile at Config.ini in a new temporary folder for each test, and
 * cleanup deletes that file object before the folder.
 */
#include "AllSettingKeys.h"
#include "FileRights.h"
#include "TestMain.h"
#include "app/Globals.h"
#include "app/Settings.h"
#include "app/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace hoshi;

namespace {

// Value a typed default should have, from the table row's text.
QVariant expectedDefault(const cfg::IntSetting &, const char *text)
{
    // Overloads are picked by the setting's type; text that is not a number parses to 0, and for
    // bools any non-zero number is true.
    return QString::fromUtf8(text).toInt();
}
QVariant expectedDefault(const cfg::BoolSetting &, const char *text)
{
    return QString::fromUtf8(text).toInt() != 0;
}
QVariant expectedDefault(const cfg::StringSetting &, const char *text)
{
    return QString::fromUtf8(text);
}

QString fileText(const QString &path)
{
    QFile f(path);
    // An unopenable file reads as empty, so content checks fail rather than crash.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

class TestSettingKeys : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void everyKeyDefinedOnce();
    void absentKeysReadTheirDefaults();
    void writeThenRead();
    void failedWriteReportsFalse();
    void indexedAndCatalogueKeys();

private:
    // A new one per test, deleted in cleanup after the settings file inside it.
    QTemporaryDir *m_dir = nullptr;
    QString m_path;
};

// A read-only folder must stop the writes also when the suite runs as root.
void TestSettingKeys::initTestCase()
{
    // Comparing with an empty string prints any text dropFileOverrides returns as the failure.
    QCOMPARE(hoshi::test::dropFileOverrides(), QString());
}

void TestSettingKeys::init()
{
    m_dir = new QTemporaryDir;
    m_path = m_dir->filePath("Config.ini");
    // Any settings file already set is deleted before the global is replaced.
    delete g::settingsFile;
    g::settingsFile = new SettingsFile(m_path);
}

void TestSettingKeys::cleanup()
{
    delete g::settingsFile;
    g::settingsFile = nullptr;
    delete m_dir;
}

void TestSettingKeys::everyKeyDefinedOnce()
{
    // Names compare without case in the file, so "PX_Random" and "pX_Random" would clash.
    QSet<QString> seen;
    for (const cfg::SettingKey &e : allSettingKeys()) {
        // Lower-casing the joined section/key makes a case-only clash collide in the set; QVERIFY2
        // prints the name.
        const QString name = (QString::fromUtf8(e.section) + '/' + QString::fromUtf8(e.key)).toLower();
        QVERIFY2(!seen.contains(name), qPrintable(name));
        seen.insert(name);
    }
}

void TestSettingKeys::absentKeysReadTheirDefaults()
{
    // Every typed constant reads its default on a fresh file, and still after another key was
    // written (so the file exists); the default parsed while compiling matches its text.
    for (int pass = 0; pass < 2; ++pass) {
// Expanded once per table row: read() and defaultValue() must both equal the default parsed from
// the row's text.
#define CHECK_SETTING(sec, nm, type, def, restore)                                                           \
    {                                                                                                        \
        const auto &s = cfg::sec::nm;                                                                        \
        QCOMPARE(QVariant(s.read()), expectedDefault(s, def));                                               \
        QCOMPARE(QVariant(s.defaultValue()), expectedDefault(s, def));                                       \
    }
        HOSHI_ALL_SETTINGS(CHECK_SETTING)
#undef CHECK_SETTING
        QVERIFY(settings().WriteString("Other", "Key", "x"));
    }
    QCOMPARE(cfg::WordCJ::Lesson.read(), QString("Hoshi第1课"));
    QCOMPARE(cfg::MP3Out::OutPath.read(), QString("C:\\Hoshi第一册MP3"));
}

void TestSettingKeys::writeThenRead()
{
    QVERIFY(cfg::WordCJ::SpeakTimes.write(3));
    QCOMPARE(cfg::WordCJ::SpeakTimes.read(), 3);
    // Both sections have SpeakTimes; writing WordCJ's leaves WordFX's reading 1.
    QCOMPARE(cfg::WordFX::SpeakTimes.read(), 1); // same key name, other section
    QVERIFY(cfg::System::Tempo.write(-50));
    QCOMPARE(cfg::System::Tempo.read(), -50);

    for (bool v : {false, true, false}) {
        QVERIFY(cfg::System::Sound_TS.write(v));
        QCOMPARE(cfg::System::Sound_TS.read(), v);
        // Bools are stored as the text 0 or 1, and three rewrites still leave one Sound_TS line in
        // the file.
        QCOMPARE(settings().ReadString("System", "Sound_TS", "?"), QString(v ? "1" : "0"));
    }

    QVERIFY(cfg::MP3Out::OutPath.write("/home/学生/日语 MP3"));
    QCOMPARE(cfg::MP3Out::OutPath.read(), QString("/home/学生/日语 MP3"));

    // The kana quiz keys read the same under either spelling.
    QVERIFY(cfg::WSYExercise::pX_Random.write(false));
    QCOMPARE(settings().ReadBool("WSYExercise", "PX_Random", true), false);

    const QString text = fileText(m_path);
    QVERIFY(text.contains("SpeakTimes=3"));
    QCOMPARE(text.count("Sound_TS="), 1);
}

void TestSettingKeys::failedWriteReportsFalse()
{
    const QString sub = m_dir->filePath("ro");
    QDir().mkpath(sub);
    delete g::settingsFile;
    g::settingsFile = new SettingsFile(sub + "/Config.ini");
    // Written while the folder is still writable, so the file holds Hoshi第3课 before the folder
    // turns read-only.
    QVERIFY(cfg::WordCJ::Lesson.write("Hoshi第3课"));
    QFile::setPermissions(sub, QFile::ReadOwner | QFile::ExeOwner);
    // The guard restores write access even when a check fails, so the folder is writable again
    // when the temporary directory is removed.
    const auto writable = qScopeGuard(
        [&] { QFile::setPermissions(sub, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });
    QVERIFY(!QFileInfo(sub).isWritable());
    // String, bool and integer writes each return false, and the earlier value still reads back.
    QVERIFY(!cfg::WordCJ::Lesson.write("Hoshi第4课"));
    QVERIFY(!cfg::WordCJ::Mute.write(true));
    QVERIFY(!cfg::WordCJ::JGTime.write(5));
    QCOMPARE(cfg::WordCJ::Lesson.read(), QString("Hoshi第3课"));
}

void TestSettingKeys::indexedAndCatalogueKeys()
{
    for (int mode = 1; mode <= 4; ++mode)
        QCOMPARE(QString(cfg::WordCJ::Learn(mode).key().key), QString("Learn_%1").arg(mode));
    QVERIFY(cfg::WordFX::Learn(3).write(1));
    QCOMPARE(settings().ReadInteger("WordFX", "Learn_3", 0), 1);
    // Setting WordFX Learn_3 leaves WordCJ's Learn_3 at 0.
    QCOMPARE(cfg::WordCJ::Learn(3).read(), 0);

    // D_Lesson and K_Lesson map to their constants and DanCi to nullptr; the two lessons read
    // different defaults.
    QCOMPARE(cfg::VoiceRepeat::lessonOfCatalogue(u"D_Lesson"), &cfg::VoiceRepeat::D_Lesson);
    QCOMPARE(cfg::VoiceRepeat::lessonOfCatalogue(u"K_Lesson"), &cfg::VoiceRepeat::K_Lesson);
    QCOMPARE(cfg::VoiceRepeat::lessonOfCatalogue(u"DanCi"), nullptr);
    QCOMPARE(cfg::VoiceRepeat::D_Lesson.read(), QString("Hoshi第1课"));
    QCOMPARE(cfg::VoiceRepeat::K_Lesson.read(), QString("Hoshi第2课"));
}

HOSHI_TEST_GUILESS_MAIN(TestSettingKeys)
#include "test_settingkeys.moc"
