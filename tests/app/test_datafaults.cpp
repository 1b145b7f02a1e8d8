// What the learner is told when the course data or the settings do not fit: a stored lesson
// the course does not hold, a recording that is missing, a damaged or incomplete data file.
// Each fault is said once, in words the learner can act on.

#include "ShellFixture.h"

#include "app/Application.h"
#include "app/ErrorText.h"
#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MissingClipNotice.h"
#include "app/Settings.h"
#include "app/SettingsFile.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "audio/ProcessEnd.h"
#include "content/ContentDatabases.h"
#include "content/DESCrypt.h"
#include "content/Sql.h"
#include "game/Module.h"
#include "reading/Module.h"
#include "speech/Module.h"
#include "words/Module.h"

#include <QtTest>

#include <sqlite3.h>

using namespace hoshi;

namespace {

// Registers the four modules whose frames these tests open; unlike the accessibility test, no
// review log is seeded.
void registerAll(Shell &shell)
{
    words::registerModule(shell);
    reading::registerModule(shell);
    game::registerModule(shell);
    speech::registerModule(shell);
}

// Opens a side-bar slot from the event loop, as a click does, so that an error that ends the
// handler takes the program's own way to the learner.
void openLikeAClick(ShellFixture &fx, int group, const QString &button)
{
    // The call is queued so that openFrame runs from the event loop, not from inside this
    // function; processEvents then runs it before openLikeAClick returns, which keeps the
    // reference to fx valid.
    QMetaObject::invokeMethod(
        fx.main,
        [&fx, group, button] {
            fx.main->openFrame({group, button});
        },
        Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

// Drops a table from a content file of the program folder, keyed as the program keys it.
void dropTable(const QString &home, const QString &file, const QString &table)
{
    // Values are read by hand: they may hold characters an INI parser gives a meaning of its own.
    QFile iniFile(home + QStringLiteral("/data/Content.ini"));
    // A failed QVERIFY here returns only from dropTable; the caller checks
    // QTest::currentTestFailed() to stop.
    QVERIFY(iniFile.open(QIODevice::ReadOnly));
    QHash<QByteArray, QByteArray> ini;
    // Each line is split at its first '='. Lines without '=', or starting with it, are skipped,
    // and a later key replaces an earlier one in the hash.
    for (const QByteArray &line : iniFile.readAll().split('\n')) {
        const qsizetype at = line.indexOf('=');
        if (at > 0)
            ini.insert(line.left(at), line.mid(at + 1).trimmed());
    }
    // The file's password is decrypted from the two INI values, and the database is opened
    // read-write with it.
    const QByteArray password = DecryptHexString(ini.value("PasswordCipher"), ini.value("PasswordKey"));
    Database db(home + QLatin1Char('/') + file, Database::Mode::ReadWrite, password);
    // The table name is put into the SQL as given.
    db.exec(QStringLiteral("drop table ") + table);
}

// Collects the text of every message asked for, in the order they were asked.
QStringList texts(const QList<MessageRequest> &asked)
{
    QStringList t;
    for (const MessageRequest &r : asked)
        t << r.text;
    return t;
}

} // namespace

class tst_DataFaults : public QObject
{
    Q_OBJECT
private slots:
    void staleLessonFallsBackToTheFirst_data();
    void staleLessonFallsBackToTheFirst();
    void errorTexts_data();
    void errorTexts();
    void missingClipIsSaidOncePerAttempt();
    void missingClipDuringAutoPlayMovesOn();
    void damagedDataIsShownOnce_data();
    void damagedDataIsShownOnce();
};

void tst_DataFaults::staleLessonFallsBackToTheFirst_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("first");

    // Each row names the slot to open, the settings section and key that store its lesson, and the
    // lesson expected as the fallback.
    QTest::newRow("word memorisation") << 1 << "BarButton1"
                                       << "WordCJ"
                                       << "Lesson"
                                       << "Hoshi第1课";
    QTest::newRow("word review") << 1 << "BarButton2"
                                 << "WordFX"
                                 << "Lesson"
                                 << "Hoshi第1课";
    // For texts, the expected first lesson is Hoshi第2课.
    QTest::newRow("texts") << 1 << "BarButton4"
                           << "Text"
                           << "Lesson"
                           << "Hoshi第2课";
    QTest::newRow("word game") << 1 << "BarButton5"
                               << "Game01"
                               << "Lesson"
                               << "Hoshi第1课";
    QTest::newRow("repeat after, words") << 2 << "BarButton2"
                                         << "VoiceRepeat"
                                         << "D_Lesson"
                                         << "Hoshi第1课";
}

void tst_DataFaults::staleLessonFallsBackToTheFirst()
{
    QFETCH(int, group);
    QFETCH(QString, button);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, first);

    ShellFixture fx(registerAll);
    settings().WriteString(section, key, QStringLiteral("Hoshi第99课"));
    // VoiceRepeat keeps its lesson under D_Lesson as well as Lesson, so both keys are made stale.
    if (section == QLatin1String("VoiceRepeat"))
        settings().WriteString(section, QStringLiteral("Lesson"), QStringLiteral("Hoshi第99课"));
    fx.main->show();
    WorkFrame *frame = fx.open(group, button);
    QVERIFY(frame);
    // The frame falls back to `first` and writes it back to the settings. Exactly one message
    // names the stale lesson, the first message names the fallback, and no message contains 学习完.
    QCOMPARE(frame->currentLesson, first);
    QCOMPARE(settings().ReadString(section, key, {}), first);
    QCOMPARE(texts(fx.asked).filter(QStringLiteral("Hoshi第99课")).size(), 1);
    QVERIFY2(fx.asked.first().text.contains(first), qPrintable(fx.asked.first().text));
    QVERIFY(texts(fx.asked).filter(QStringLiteral("学习完")).isEmpty());

    // A lesson the course holds opens without a word.
    fx.closeFrame();
    fx.asked.clear();
    frame = fx.open(group, button);
    QCOMPARE(frame->currentLesson, first);
    QVERIFY2(fx.asked.isEmpty(), qPrintable(texts(fx.asked).join('\n')));
}

void tst_DataFaults::errorTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("engine");
    QTest::addColumn<QString>("text"); // the start of the learner's text

    // Each row gives a result code, the engine's message, and the expected start of the learner's
    // text, with %1 for the file's path.
    QTest::newRow("damaged") << SQLITE_CORRUPT << "database disk image is malformed"
                             << "数据文件 %1 已损坏，无法读取。\n请重新安装课程数据。";
    QTest::newRow("not a database") << SQLITE_NOTADB << "file is not a database"
                                    << "数据文件 %1 已损坏，无法读取。\n请重新安装课程数据。";
    QTest::newRow("missing table") << SQLITE_ERROR << "no such table: D_Lesson"
                                   << "数据文件 %1 缺少程序需要的内容";
    QTest::newRow("missing column") << SQLITE_ERROR << "no such column: SoundCode"
                                    << "数据文件 %1 缺少程序需要的内容";
    QTest::newRow("disk I/O") << SQLITE_IOERR_READ << "disk I/O error"
                              << "读写数据文件 %1 时出错。\n请检查磁盘空间";
    QTest::newRow("disk full") << SQLITE_FULL << "database or disk is full"
                               << "读写数据文件 %1 时出错。";
    QTest::newRow("read-only") << SQLITE_READONLY << "attempt to write a readonly database"
                               << "读写数据文件 %1 时出错。";
    // The "other" row expects the raw message, which starts with the database prefix given when
    // the error is built.
    QTest::newRow("other") << SQLITE_CONSTRAINT << "UNIQUE constraint failed"
                           << "数据库 data/X.dat：写入：";
}

void tst_DataFaults::errorTexts()
{
    QFETCH(int, code);
    QFETCH(QString, engine);
    QFETCH(QString, text);

    const QString file = QStringLiteral("/opt/hoshi/data/X.dat");
    // The cause is derived from both the code and the engine's text. The missing-table and
    // missing-column rows share SQLITE_ERROR, and both expect the missing-content text.
    const DbError error(QStringLiteral("数据库 data/X.dat：写入：") + engine, DbError::causeOf(code, engine),
                        file);
    const ErrorText shown = errorText(error);
    QVERIFY2(shown.text.startsWith(text.arg(file)), qPrintable(shown.text));
    // For every recognised cause, the engine's wording stays out of the main text and is given
    // unchanged as the detail. For Other, only the start of the text is checked.
    if (error.cause() != DbError::Cause::Other) {
        QVERIFY(!shown.text.contains(engine));
        QCOMPARE(shown.detail, error.message());
    }
}

void tst_DataFaults::missingClipIsSaidOncePerAttempt()
{
    // A fixture with no modules is enough here, since only the audio service is driven.
    ShellFixture fx;
    QSignalSpy done(fx.audio.get(), &AudioService::finished);
    // A word of the course whose recording is not in its database, and a code no row has.
    const QString named = MissingClipNotice::text(QStringLiteral("KZ1D0101001"), false);
    QVERIFY2(named.startsWith(QStringLiteral("“")) && named.contains(QStringLiteral("KZ1D0101001")),
             qPrintable(named));
    // Each attempt on the missing code asks exactly one message and still emits finished, so after
    // attempt n both counts equal n: the notice repeats on every attempt.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        fx.audio->playClip(QStringLiteral("KZ1D0101999"), 0, false);
        QCOMPARE(fx.asked.size(), attempt);
        QVERIFY(fx.asked.last().text.contains(QStringLiteral("KZ1D0101999")));
        QVERIFY(fx.asked.last().text.contains(QStringLiteral("请重新安装课程数据")));
        QTRY_COMPARE(done.size(), attempt);
    }
    // A stop before the end is due cancels it, as for a clip that plays.
    fx.audio->playClip(QStringLiteral("KZ1D0101999"), 0, false);
    fx.audio->stop(AudioService::Channel::Clip);
    // Two rounds of events let any queued end be delivered. finished staying at 2 shows that the
    // stop cancelled the end that was due.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QCOMPARE(done.size(), 2);
}

void tst_DataFaults::missingClipDuringAutoPlayMovesOn()
{
    ShellFixture fx;
    QSignalSpy done(fx.audio.get(), &AudioService::finished);
    AutoPlayHost view, otherView;
    fx.autoPlay().take(&view);
    fx.autoPlay().start();
    // Three different missing clips while a view owns auto-play and plays: each still ends with
    // finished, so the cycle can move on.
    for (int item = 1; item <= 3; ++item) {
        fx.audio->playClip(QStringLiteral("KZ1D010199%1").arg(item), 0, false);
        QTRY_COMPARE(done.size(), item); // the cycle goes on to the next item
    }
    // Only one message is asked for all three clips.
    QCOMPARE(fx.asked.size(), 1);
    QVERIFY(fx.asked.first().text.contains(QStringLiteral("自动播放将跳过")));
    // Another view's auto-play says it once again.
    fx.autoPlay().take(&otherView);
    fx.audio->playClip(QStringLiteral("KZ1D0101991"), 0, false);
    QCOMPARE(fx.asked.size(), 2);
}

void tst_DataFaults::damagedDataIsShownOnce_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("file");
    // Empty: the file is removed; "sqlite": a database without tables; "drop T": table T dropped.
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected");

    // 22 bytes repeated 200 times gives 4400 bytes of text in place of the data file.
    const QByteArray garbage = QByteArray("not a database at all ").repeated(200);
    struct Slot
    {
        const char *name;
        int group;
        const char *button;
    };
    // Each of the five slots gets a damaged-file row and a missing-file row.
    for (const Slot &s : {Slot{"word memorisation", 1, "BarButton1"}, Slot{"word review", 1, "BarButton2"},
                          Slot{"texts", 1, "BarButton4"}, Slot{"word game", 1, "BarButton5"},
                          Slot{"repeat after", 2, "BarButton2"}}) {
        QTest::addRow("%s, damaged", s.name)
            << s.group << s.button << "data/KAZEOneData.dat" << garbage << "已损坏，无法读取";
        QTest::addRow("%s, missing", s.name)
            << s.group << s.button << "data/KAZEOneData.dat" << QByteArray() << "找不到数据文件";
    }
    // "sqlite" makes a valid database whose only table is Other, so the kana table is missing.
    QTest::newRow("kana quiz, no kana table")
        << 0 << "BarButton3"
        << "data/VoiceDB.dic" << QByteArray("sqlite") << "缺少程序需要的内容";
    QTest::newRow("kana quiz, damaged") << 0 << "BarButton3"
                                        << "data/VoiceDB.dic" << garbage << "已损坏，无法读取";
    QTest::newRow("kana quiz, missing") << 0 << "BarButton3"
                                        << "data/VoiceDB.dic" << QByteArray() << "找不到数据文件";
    QTest::newRow("word memorisation, no lesson catalogue")
        << 1 << "BarButton1"
        << "data/KAZEOneData.dat" << QByteArray("drop D_Lesson") << "缺少程序需要的内容";
    QTest::newRow("texts, no lesson catalogue")
        << 1 << "BarButton4"
        << "data/KAZEOneData.dat" << QByteArray("drop K_Lesson") << "缺少程序需要的内容";
    QTest::newRow("word game, no lesson catalogue")
        << 1 << "BarButton5"
        << "data/KAZEOneData.dat" << QByteArray("drop D_Lesson") << "缺少程序需要的内容";
    QTest::newRow("texts, no sentences")
        << 1 << "BarButton4"
        << "data/KAZEOneData.dat" << QByteArray("drop KeWen") << "缺少程序需要的内容";
    QTest::newRow("word review, no words")
        << 1 << "BarButton2"
        << "data/KAZEOneData.dat" << QByteArray("drop DanCi") << "缺少程序需要的内容";
    QTest::newRow("notes, damaged") << 2 << "BarButton3"
                                    << "data/GData.dat" << garbage << "已损坏，无法读取";
    QTest::newRow("word game, pictures missing") << 1 << "BarButton5"
                                                 << "data/Resource.dat" << QByteArray() << "找不到数据文件";
}

void tst_DataFaults::damagedDataIsShownOnce()
{
    QFETCH(int, group);
    QFETCH(QString, button);
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

    ShellFixture fx(registerAll);
    // The path of the data file inside the fixture's program folder.
    const QString data = fx.home.file(file);
    // "drop T" edits the file in place. Every other case removes it first, then either recreates
    // it with only the Other table ("sqlite"), writes the raw bytes, or leaves it removed when the
    // content is empty.
    if (content.startsWith("drop ")) {
        dropTable(fx.home.path(), file, QString::fromLatin1(content.mid(5)));
        if (QTest::currentTestFailed())
            return;
    } else if (!QFile::remove(data)) {
        QFAIL("cannot remove the data file");
    } else if (content == "sqlite") {
        Database db(data, Database::Mode::ReadWriteCreate);
        db.exec(QStringLiteral("create table Other (x)"));
    } else if (!content.isEmpty()) {
        QFile f(data);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    fx.main->show();
    openLikeAClick(fx, group, button);
    // A fixed wait of 1.5 s, not a QTRY, so that a second message shown later would still be
    // counted.
    QTest::qWait(1500); // every load and hint timer of the frame has run
    // The count is checked before the content; on failure every message is printed, separated by
    // dashes.
    QVERIFY2(fx.asked.size() == 1, qPrintable(texts(fx.asked).join("\n----\n")));
    QVERIFY2(fx.asked.first().text.contains(expected), qPrintable(fx.asked.first().text));
    // The message must name the file in the platform's native path separators.
    QVERIFY(fx.asked.first().text.contains(QDir::toNativeSeparators(data)));
    QVERIFY(fx.asked.first().text.contains(QStringLiteral("请重新安装课程数据")));
}

static int runTests(int argc, char **argv)
{
    // The Application is a local of runTests, so it is destroyed before main hands the test result
    // to endProcess.
    Application app(argc, argv);
    setupApplication(app);
    tst_DataFaults test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

int main(int argc, char **argv)
{
    // The exit code from qExec goes to hoshi::endProcess instead of being returned from main.
    hoshi::endProcess(runTests(argc, argv));
}

#include "test_datafaults.moc"
