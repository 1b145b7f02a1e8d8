// The content databases as the course builder writes them and the program reads them:
// passwords and keys, lesson catalogue, decoded words and sentences, the lesson conditions,
// recordings, and the working tables with their copy into the unfinished-word store.

#include "TestHome.h"
#include "TestMain.h"

#include "content/ContentDatabases.h"
#include "content/ConvertCode.h"
#include "content/DESCrypt.h"
#include "content/Query.h"
#include "content/TableCursor.h"

#include <QtTest>
#include <functional>

#include <sndfile.h>

using namespace hoshi;

namespace {

// Collects one field's text from every row of an opened query, in result order, and leaves the
// query at its end. An empty result gives an empty list.
QStringList column(Query &q, const QString &field)
{
    QStringList values;
    for (q.first(); !q.eof(); q.next())
        values << q.fieldText(field);
    return values;
}

// Length of an MP3 file image in milliseconds, as libsndfile decodes it.
qint64 mp3Milliseconds(const QByteArray &mp3)
{
    // The MP3 bytes go to a temporary file because sf_open reads from a path.
    QTemporaryFile file;
    if (!file.open())
        return -1;
    file.write(mp3);
    file.close();
    SF_INFO info{};
    SNDFILE *f = sf_open(QFile::encodeName(file.fileName()).constData(), SFM_READ, &info);
    // Returns -1 when the file can't be written or libsndfile can't open it as sound. The
    // tolerance checks in the callers then fail.
    if (!f)
        return -1;
    sf_close(f);
    // info.frames and info.samplerate are filled in when sf_open succeeds, so the file is closed
    // before they are used. For example, 30870 frames at 44100 Hz give 30870000 / 44100 = 700 ms.
    // Integer division drops any fraction of a millisecond.
    return info.frames * 1000 / info.samplerate;
}

// Drops and recreates WordTemp, then selects from it. Run through a Query, the script therefore
// ends in an empty result that still carries the table's columns. Run through Database::exec, it
// simply resets the table.
const char *WordTempScript = R"(drop table if exists WordTemp;
Create table WordTemp(
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  JapaneseFull STRING(200),
  HanZi STRING(200),
  CiYi STRING(200),
  SoundCode STRING(50),
  GD_Flag CHAR(1)
  );
select * from WordTemp;)";

// Rewrites the lines of a test home's data/Content.ini with `edit`, which also gets the value
// of the key named `keyEntry` ("PasswordKey=", empty for none).
bool editContentIni(const TestHome &home, const QString &keyEntry,
                    const std::function<void(QStringList &, const QString &key)> &edit)
{
    // Returns false only when the file can't be opened for reading or for writing. Whatever `edit`
    // leaves in the list is written back as the whole file.
    QFile ini(home.file(QStringLiteral("data/Content.ini")));
    if (!ini.open(QIODevice::ReadOnly))
        return false;
    // Latin-1 maps each byte to one character and back, and the split and join use the same '\n'.
    // Lines the edit leaves alone, including any trailing '\r', are therefore written back
    // unchanged.
    QStringList lines = QString::fromLatin1(ini.readAll()).split('\n');
    ini.close();
    QString key;
    // If several lines start with the entry, the last one's value is passed on. With an empty
    // entry, `key` stays empty.
    for (const QString &l : lines)
        if (!keyEntry.isEmpty() && l.startsWith(keyEntry))
            key = l.mid(keyEntry.size());
    edit(lines, key);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    ini.write(lines.join('\n').toLatin1());
    return true;
}

} // namespace

class tst_ContentDb : public QObject
{
    Q_OBJECT
private slots:
    // ContentDatabases is a singleton whose connections outlive a single call. Closing them before
    // and after each test makes each test's first database() call open the files of the TestHome
    // it just made.
    void init() { ContentDatabases::instance().closeAll(); }
    void cleanup() { ContentDatabases::instance().closeAll(); }

    void lessonCatalogue();
    void decodedWordsAndSentences();
    void lessonConditions_data();
    void lessonConditions();
    void recordings_data();
    void recordings();
    void otherContentTables();
    void wrongPassword();
    void wrongFieldKey_data();
    void wrongFieldKey();
    void missingFile_data();
    void missingFile();
    void scriptErrorNamesDatabase();
    void workingTableCursor();
    void cursorModel();
    void copyIntoStoreAndBack();
    void copyRunsNoSqlFromTheFile();
};

void tst_ContentDb::lessonCatalogue()
{
    TestHome home;
    Query q(dbname::WordText);
    q.setSql({QStringLiteral("select *"), QStringLiteral("From D_Lesson")});
    q.open();
    // Compared as a list, so the rows must come back in exactly this order.
    QCOMPARE(column(q, QStringLiteral("Lesson")),
             QStringList({"Hoshi第1课", "Hoshi第2课", "Hoshi第5课", "Hoshi第6课", "Hoshi第20课"}));
    q.setSql({QStringLiteral("select *"), QStringLiteral("From K_Lesson")});
    q.open();
    QCOMPARE(column(q, QStringLiteral("Lesson")),
             QStringList({"Hoshi第2课", "Hoshi第6课", "Hoshi第8课", "Hoshi第15课"}));
}

void tst_ContentDb::decodedWordsAndSentences()
{
    TestHome home;
    auto &dbs = ContentDatabases::instance();
    const QString wordKey = dbs.wordKey();
    Query q(dbname::WordText);
    q.selectExact(QStringLiteral("DanCi"), QStringLiteral("Hoshi第1课"));
    q.open();
    // Six rows carry exactly the lesson name Hoshi第1课. The steps below walk through them by
    // position.
    QCOMPARE(q.recordCount(), 6);
    q.first();
    QCOMPARE(q.recNo(), 1);
    QCOMPARE(DecodeJapaneseField(q.fieldText("HanZi"), wordKey), QStringLiteral("私"));
    QCOMPARE(DecodeJapaneseField(q.fieldText("JiaMing"), wordKey), QStringLiteral("わたし"));
    QCOMPARE(DecodeChineseField(q.fieldText("CiYi"), wordKey), QStringLiteral("我"));
    QCOMPARE(q.fieldText("Roma"), QStringLiteral("watashi"));
    QCOMPARE(q.fieldText("SoundCode"), QStringLiteral("KZ1D0101001"));
    q.next(); // a word in kana only
    QVERIFY(q.fieldIsNull("HanZi"));
    QCOMPARE(DecodeJapaneseField(q.fieldText("JiaMing"), wordKey), QStringLiteral("あなた"));
    q.moveBy(3); // a word without part of speech
    // recNo counts from 1: first() gives 1, next() gives 2, and moveBy(3) lands on 5.
    QCOMPARE(q.recNo(), 5);
    QVERIFY(q.fieldIsNull("CiXing"));
    QVERIFY(!q.fieldIsNull("CiYi"));
    q.last();
    q.next();
    QVERIFY(q.eof());
    // Stepping past the last row sets eof but leaves recNo at the row count, 6, not 7.
    QCOMPARE(q.recNo(), 6);

    // Sentences use the other key; the word key does not decode them.
    Query s(dbname::WordText);
    s.selectSoundCode(QStringLiteral("KeWen"), QStringLiteral("KZ1K0201003"));
    s.open();
    QCOMPARE(s.recordCount(), 1);
    // open() leaves the query on its first row, so fields can be read without calling first().
    QCOMPARE(s.fieldText("Lesson"), QStringLiteral("Hoshi第2课 前文"));
    QCOMPARE(DecodeJapaneseField(s.fieldText("JuZi"), dbs.textKey()),
             QStringLiteral("あれは新聞ではありません。"));
    QCOMPARE(DecodeChineseField(s.fieldText("JuYi"), dbs.textKey()), QStringLiteral("那不是报纸。"));
    QVERIFY(DecodeChineseField(s.fieldText("JuYi"), wordKey) != QStringLiteral("那不是报纸。"));
}

void tst_ContentDb::lessonConditions_data()
{
    QTest::addColumn<bool>("containing");
    QTest::addColumn<QString>("lesson");
    QTest::addColumn<QStringList>("lessons"); // distinct Lesson values of the result
    QTest::addColumn<int>("rows");
    // Containing selection takes every lesson whose name holds the given one. Here that is the two
    // word groups of lesson 2, with 8 rows between them.
    QTest::newRow("lesson 2 contains both groups, not lesson 20")
        << true << "Hoshi第2课" << QStringList({"Hoshi第2课 单词1", "Hoshi第2课 单词2"}) << 8;
    QTest::newRow("lesson 20") << true << "Hoshi第20课"
                               << QStringList({"Hoshi第20课 单词1", "Hoshi第20课 单词2"}) << 4;
    QTest::newRow("lesson 1 bare") << true << "Hoshi第1课" << QStringList({"Hoshi第1课"}) << 6;
    QTest::newRow("exact group") << false << "Hoshi第2课 单词2" << QStringList({"Hoshi第2课 单词2"}) << 4;
    // Exact selection compares the whole Lesson value. A lesson stored only as groups therefore
    // gives no rows under its bare name.
    QTest::newRow("exact name of a grouped lesson") << false << "Hoshi第2课" << QStringList() << 0;
    // The expected empty result requires the quote and everything after it to count as part of the
    // lesson name. Spliced into the SQL text, the or-clause would make every row match.
    QTest::newRow("quote cannot change the condition")
        << true << "Hoshi第2课' or '1'='1" << QStringList() << 0;
    QTest::newRow("quote, exact") << false << "Hoshi第2课' or '1'='1" << QStringList() << 0;
}

void tst_ContentDb::lessonConditions()
{
    QFETCH(bool, containing);
    QFETCH(QString, lesson);
    QFETCH(QStringList, lessons);
    QFETCH(int, rows);
    TestHome home;
    Query q(dbname::WordText);
    if (containing)
        q.selectContaining(QStringLiteral("DanCi"), lesson);
    else
        q.selectExact(QStringLiteral("DanCi"), lesson);
    q.open();
    QCOMPARE(q.recordCount(), rows);
    QStringList seen = column(q, QStringLiteral("Lesson"));
    // removeDuplicates keeps the first occurrence of each value. The expected lists follow the
    // order in which the groups first appear in the result.
    seen.removeDuplicates();
    QCOMPARE(seen, lessons);
}

void tst_ContentDb::recordings_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("ms");
    // Tones last 400 ms + 100 ms x (last digit mod 5); KZ1K0801001 comes from a 1 s recording.
    QTest::newRow("word") << dbname::WordSound01 << "Word01"
                          << "KZ1D0101003" << 700;
    QTest::newRow("lesson 2 text in Text01") << dbname::TextSound01 << "Text01"
                                             << "KZ1K0201003" << 700;
    QTest::newRow("recorded file in Text02") << dbname::TextSound02 << "Text02"
                                             << "KZ1K0801001" << 1000;
    // By the rule above, a last digit of 2 gives 400 + 2 × 100 = 600 ms.
    QTest::newRow("lesson 15 in Text03") << dbname::TextSound03 << "Text03"
                                         << "KZ1K1502002" << 600;
}

void tst_ContentDb::recordings()
{
    QFETCH(QString, database);
    QFETCH(QString, table);
    QFETCH(QString, code);
    QFETCH(int, ms);
    TestHome home;
    Query q(database);
    q.selectSoundCode(table, code);
    q.open();
    // The code picks out one row, and its Sound field holds the whole MP3 image.
    QCOMPARE(q.recordCount(), 1);
    const QByteArray mp3 = q.fieldBlob(QStringLiteral("Sound"));
    // Accepts either an ID3 tag at the start, or an MPEG frame sync: a 0xFF byte followed by a
    // byte whose top three bits are set.
    QVERIFY(mp3.startsWith("ID3") || (uchar(mp3[0]) == 0xFF && (uchar(mp3[1]) & 0xE0) == 0xE0));
    // 60 ms of slack covers encoder padding and frame rounding in the decoded length.
    QVERIFY2(qAbs(mp3Milliseconds(mp3) - ms) <= 60, qPrintable(QString::number(mp3Milliseconds(mp3))));
}

void tst_ContentDb::otherContentTables()
{
    TestHome home;
    Query voice(dbname::Voice);
    voice.setSql(
        {QStringLiteral("select *"), QStringLiteral("From Voice"), QStringLiteral("Where Type=\"AoYing\"")});
    voice.open();
    // Compared as a list, so these are all the AoYing rows, in stored order.
    QCOMPARE(column(voice, QStringLiteral("PingJia")), QStringList({"きゃ", "きゅ", "きょ", "しゃ"}));
    voice.setSql(
        {QStringLiteral("select *"), QStringLiteral("From Voice"), QStringLiteral("Where ChaXunBZ='001'")});
    voice.open();
    // FaYin is a blob holding UTF-8 text, so it is decoded before the search.
    QVERIFY(
        QString::fromUtf8(voice.fieldBlob(QStringLiteral("FaYin"))).contains(QStringLiteral("嘴自然张开")));
    QVERIFY(mp3Milliseconds(voice.fieldBlob(QStringLiteral("Sound"))) > 300);

    Query tree(dbname::Grammar);
    tree.setSql({QStringLiteral("select * from StarBookCJ_TV")});
    tree.open();
    // Five rows, and the first one after open has a null Parent.
    QCOMPARE(tree.recordCount(), 5);
    QVERIFY(tree.fieldIsNull(QStringLiteral("Parent")));
    tree.setSql({QStringLiteral("select * from Introduction_Data where Title=:dept1")});
    // The title is bound to the named parameter :dept1 before open, not written into the SQL text.
    tree.setParam(QStringLiteral("dept1"), QStringLiteral("清音的发音"));
    tree.open();
    QVERIFY(QString::fromUtf8(tree.fieldBlob(QStringLiteral("Data")))
                .contains(QStringLiteral("<a name=\"ex\">")));

    Query ico(dbname::Resource);
    ico.setSql({QStringLiteral("select * from ICO order by ID")});
    ico.open();
    QCOMPARE(ico.recordCount(), 4);
    // 0x89 followed by "PNG" is the start of the PNG file signature.
    QVERIFY(ico.fieldBlob(QStringLiteral("ICO")).startsWith("\x89PNG"));
}

void tst_ContentDb::wrongPassword()
{
    TestHome home;
    // Replace the stored password ciphertext by one of another password under the same key.
    bool hadKey = false;
    // The replacement cipher is made with the course's own PasswordKey. The only thing that
    // changes is the password it holds.
    QVERIFY(editContentIni(home, QStringLiteral("PasswordKey="), [&](QStringList &lines, const QString &key) {
        hadKey = !key.isEmpty();
        for (QString &l : lines)
            if (l.startsWith(QLatin1String("PasswordCipher=")))
                l = QStringLiteral("PasswordCipher=")
                    + QString::fromLatin1(
                        EncryptToHexString("not the password of these files!", key.toLatin1()));
    }));
    // Confirms the ini had a PasswordKey line, so the replacement was really encrypted with the
    // course's key.
    QVERIFY(hadKey);

    auto &dbs = ContentDatabases::instance();
    try {
        dbs.database(dbname::WordText);
        QFAIL("opened with a wrong password");
    } catch (const DbError &e) {
        // The error must name the relative path of the protected file and carry the wrong-password
        // wording.
        QVERIFY2(e.message().contains(QStringLiteral("data/KAZEOneData.dat")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("密码错误")), qPrintable(e.message()));
    }
    // A failed open must not leave the database registered as open.
    QVERIFY(!dbs.isOpen(dbname::WordText));
    // The unprotected database is not affected.
    QVERIFY(dbs.database(dbname::Voice).tableExists(QStringLiteral("Voice")));
}

void tst_ContentDb::wrongFieldKey_data()
{
    QTest::addColumn<QString>("name");   // the ciphertext replaced by one of another key
    QTest::addColumn<QString>("remove"); // or a check value removed
    QTest::newRow("word key") << "WordKey"
                              << "";
    QTest::newRow("text key") << "TextKey"
                              << "";
    QTest::newRow("word check missing") << ""
                                        << "WordKeyCheck=";
}

void tst_ContentDb::wrongFieldKey()
{
    QFETCH(QString, name);
    QFETCH(QString, remove);
    TestHome home;
    // For the "WordKey" row, the key read is the value of "WordKeyKey=" and the line replaced is
    // "WordKeyCipher=". For the removal row, the entry is empty and only the check line changes.
    const QString keyEntry = name.isEmpty() ? QString() : name + QLatin1String("Key=");
    QVERIFY(editContentIni(home, keyEntry, [&](QStringList &lines, const QString &key) {
        for (QString &l : lines) {
            if (!name.isEmpty() && l.startsWith(name + QLatin1String("Cipher=")))
                l = name + QLatin1String("Cipher=")
                    + QString::fromLatin1(EncryptToHexString("NotTheKeyOfThisCourse", key.toLatin1()));
            // The matching line is emptied, not deleted, so the file keeps its line count.
            if (!remove.isEmpty() && l.startsWith(remove))
                l.clear();
        }
    }));

    auto &dbs = ContentDatabases::instance();
    try {
        // Every row expects wordKey() to throw, including the text-key row. A bad text key must
        // therefore be reported by this call too.
        dbs.wordKey();
        QFAIL("a wrong key was accepted");
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(QStringLiteral("data/Content.ini")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("请重新安装课程数据")), qPrintable(e.message()));
    }
}

void tst_ContentDb::missingFile_data()
{
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("file");
    QTest::newRow("protected") << dbname::TextSound01 << "data/KAZEOneData02.dat";
    QTest::newRow("unprotected") << dbname::Voice << "data/VoiceDB.dic";
    // Only Content.ini is removed here, yet opening Grammar must fail. So opening that database
    // depends on the key file.
    QTest::newRow("keys") << dbname::Grammar << "data/Content.ini";
}

void tst_ContentDb::missingFile()
{
    QFETCH(QString, database);
    QFETCH(QString, file);
    TestHome home;
    // The removal must succeed, which also proves the file was there to begin with.
    QVERIFY(QFile::remove(home.file(file)));
    QVERIFY_THROWS_EXCEPTION(DbError, ContentDatabases::instance().database(database));
    try {
        // Called again to catch the error and check that its message names the removed file's
        // relative path.
        ContentDatabases::instance().database(database);
    } catch (const DbError &e) {
        QVERIFY2(e.message().contains(file), qPrintable(e.message()));
    }
    QVERIFY2(!QFile::exists(home.file(file)), "a missing content file must not be created");
}

void tst_ContentDb::scriptErrorNamesDatabase()
{
    TestHome home;
    Query q(dbname::WordText);
    q.setSql({QStringLiteral("select *"), QStringLiteral("From NoSuchTable")});
    try {
        q.open();
        QFAIL("no error");
    } catch (const DbError &e) {
        // The error names both the database file and the offending table.
        QVERIFY2(e.message().contains(QStringLiteral("KAZEOneData.dat")), qPrintable(e.message()));
        QVERIFY2(e.message().contains(QStringLiteral("NoSuchTable")), qPrintable(e.message()));
    }
    // Content files are read-only.
    Database &db = ContentDatabases::instance().database(dbname::WordText);
    // Writing to a content database must throw, even after reads from it have succeeded.
    QVERIFY_THROWS_EXCEPTION(DbError, db.exec(QStringLiteral("delete from DanCi")));
}

void tst_ContentDb::workingTableCursor()
{
    TestHome home;
    Query script(dbname::Memory);
    // setSql takes the script as a list of lines. The whole script runs as one query that ends in
    // the empty select.
    script.setSql(QString::fromLatin1(WordTempScript).split('\n'));
    script.open();
    QCOMPARE(script.recordCount(), 0);
    // Field names come from the result's columns, so they are available even with no rows.
    QCOMPARE(script.fieldNames().first(), QStringLiteral("ID"));

    TableCursor cursor(dbname::Memory, QStringLiteral("WordTemp"));
    QSignalSpy scrolled(&cursor, &TableCursor::afterScroll);
    cursor.open();
    QCOMPARE(cursor.rowCount(), 0);
    // On an empty table the cursor is at eof with recNo 0, and opening it emits no afterScroll.
    QCOMPARE(cursor.recNo(), 0);
    QVERIFY(cursor.eof());
    QCOMPARE(scrolled.count(), 0);

    // SoundCode is built from rowCount before each append, giving C0 to C3.
    for (const char *word : {"私", "学生", "先生", "本"})
        cursor.append({{QStringLiteral("JapaneseFull"), QString::fromUtf8(word)},
                       {QStringLiteral("SoundCode"), QStringLiteral("C%1").arg(cursor.rowCount())},
                       {QStringLiteral("GD_Flag"), QStringLiteral("0")}});
    QCOMPARE(cursor.rowCount(), 4);
    // Each append makes the new row current and emits afterScroll once, so four appends leave
    // recNo at 4 with four signals.
    QCOMPARE(cursor.recNo(), 4);
    QCOMPARE(scrolled.count(), 4);
    QVERIFY(cursor.isNull(QStringLiteral("HanZi")));

    cursor.first();
    QVERIFY(!cursor.eof());
    cursor.next();
    QCOMPARE(cursor.text(QStringLiteral("JapaneseFull")), QStringLiteral("学生"));
    cursor.setValue(QStringLiteral("GD_Flag"), QStringLiteral("1"));
    cursor.deleteCurrent(); // the next row becomes current
    QCOMPARE(cursor.rowCount(), 3);
    // Rows were 私, 学生, 先生, 本. Deleting 学生 at position 2 leaves 先生 there as current.
    QCOMPARE(cursor.recNo(), 2);
    QCOMPARE(cursor.text(QStringLiteral("JapaneseFull")), QStringLiteral("先生"));
    cursor.last();
    // Deleting 本, the last row, moves back to 先生, now the last of two rows.
    cursor.deleteCurrent(); // at the end the previous row becomes current
    QCOMPARE(cursor.text(QStringLiteral("JapaneseFull")), QStringLiteral("先生"));
    cursor.next();
    QVERIFY(cursor.eof());
    // Stepping past the end sets eof, and recNo stays at 2.
    QCOMPARE(cursor.recNo(), 2);
    // moveTo counts from 1 like recNo, so 1 is the first row, 私.
    cursor.moveTo(1);
    QCOMPARE(cursor.text(QStringLiteral("JapaneseFull")), QStringLiteral("私"));
    cursor.setValue(QStringLiteral("GD_Flag"), QStringLiteral("1"));

    // Every change went through to the table.
    Query check(dbname::Memory);
    check.setSql({QStringLiteral("select JapaneseFull, GD_Flag from WordTemp order by ID")});
    check.open();
    QCOMPARE(column(check, QStringLiteral("JapaneseFull")), QStringList({"私", "先生"}));
    // 私 got flag 1 just above. The 1 set on 学生 left with that row, and 先生 keeps its 0.
    QCOMPARE(column(check, QStringLiteral("GD_Flag")), QStringList({"1", "0"}));

    // A row appended after a delete gets a higher ID and comes last.
    const qint64 lastId = cursor.valueAt(1, QStringLiteral("ID")).toLongLong();
    cursor.append({{QStringLiteral("JapaneseFull"), QStringLiteral("新")}});
    // With AUTOINCREMENT, SQLite never reuses the deleted ID 4, so the new row gets 5.
    QVERIFY(cursor.value(QStringLiteral("ID")).toLongLong() > lastId);
    // The appended row is current, as the third of three rows.
    QCOMPARE(cursor.recNo(), 3);
    // Reading an unknown field throws, not returning an empty value.
    QVERIFY_THROWS_EXCEPTION(DbError, cursor.value(QStringLiteral("NoField")));
}

void tst_ContentDb::cursorModel()
{
    TestHome home;
    Database &mem = ContentDatabases::instance().database(dbname::Memory);
    mem.exec(QString::fromLatin1(WordTempScript));
    TableCursor cursor(dbname::Memory, QStringLiteral("WordTemp"));
    // The model shows only the listed fields, in this order, each with its header text.
    TableCursorModel model(&cursor, {{QStringLiteral("JapaneseFull"), QStringLiteral("单  词")},
                                     {QStringLiteral("CiYi"), QStringLiteral("词  义")}});
    // The tester checks the model's signals and data against each other after every change below.
    // A cursor change that the model reports out of step fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    cursor.open();
    cursor.append({{QStringLiteral("JapaneseFull"), QStringLiteral("私")},
                   {QStringLiteral("CiYi"), QStringLiteral("我")}});
    cursor.append({{QStringLiteral("JapaneseFull"), QStringLiteral("本")},
                   {QStringLiteral("CiYi"), QStringLiteral("书")}});
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.columnCount(), 2);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("词  义"));
    // Vertical headers number rows from 1, so row index 1 shows 2.
    QCOMPARE(model.headerData(1, Qt::Vertical).toInt(), 2);
    QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("本"));
    cursor.first();
    cursor.deleteCurrent();
    QCOMPARE(model.rowCount(), 1);
    // After the first row is deleted, 本 / 书 moves up to model row 0.
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("书"));
    cursor.setValue(QStringLiteral("CiYi"), QStringLiteral("书本"));
    // A value set through the cursor shows in the model at once.
    QCOMPARE(model.index(0, 1).data().toString(), QStringLiteral("书本"));
    cursor.close();
    // Closing the cursor empties the model.
    QCOMPARE(model.rowCount(), 0);
}

void tst_ContentDb::copyIntoStoreAndBack()
{
    TestHome home;
    auto &dbs = ContentDatabases::instance();
    Database &mem = dbs.database(dbname::Memory);
    mem.exec(QString::fromLatin1(WordTempScript));
    TableCursor cursor(dbname::Memory, QStringLiteral("WordTemp"));
    cursor.open();
    // Five rows, w0 to w4, with flags alternating 0, 1, 0, 1, 0 and IDs 1 to 5.
    for (int i = 0; i < 5; ++i)
        cursor.append({{QStringLiteral("JapaneseFull"), QStringLiteral("w%1").arg(i)},
                       {QStringLiteral("GD_Flag"), QString::number(i % 2)}});
    // moveTo is 1-based, so this deletes w1 (ID 2). What is left: w0, w2, w3, w4 with flags 0, 0,
    // 1, 0 and IDs 1, 3, 4, 5.
    cursor.moveTo(2);
    cursor.deleteCurrent();

    // The store file does not exist until its database is first asked for.
    QVERIFY(!QFile::exists(home.file(QStringLiteral("data/TempDB.dat"))));
    Database &store = dbs.database(dbname::UnFinished);
    QVERIFY(QFile::exists(home.file(QStringLiteral("data/TempDB.dat"))));
    // An older copy is replaced as a whole.
    store.exec(
        QStringLiteral("create table UnFinishedWord1 (Old TEXT); insert into UnFinishedWord1 values ('x')"));
    // The older table, with its single Old column, is replaced by WordTemp's columns and rows.
    copyTable(mem, QStringLiteral("WordTemp"), store, QStringLiteral("UnFinishedWord1"));
    // A missing source table throws, not leaving an empty target.
    QVERIFY_THROWS_EXCEPTION(
        DbError, copyTable(mem, QStringLiteral("NoTable"), store, QStringLiteral("UnFinishedWord1")));

    // The store survives closing everything (the program's next run).
    dbs.closeAll();
    TableCursor stored(dbname::UnFinished, QStringLiteral("UnFinishedWord1"));
    stored.open();
    // The stored table carries exactly the columns the store reports for it. These were copied
    // from WordTemp.
    QCOMPARE(stored.fieldNames(),
             dbs.database(dbname::UnFinished).columnNames(QStringLiteral("UnFinishedWord1")));
    QCOMPARE(stored.rowCount(), 4);
    // The cursor opens on the first stored row, w0.
    QCOMPARE(stored.text(QStringLiteral("JapaneseFull")), QStringLiteral("w0"));

    // The memory database lost WordTemp when everything was closed. Only the file-backed store
    // kept its copy.
    QVERIFY(!dbs.database(dbname::Memory).tableExists(QStringLiteral("WordTemp")));
    copyTable(dbs.database(dbname::UnFinished), QStringLiteral("UnFinishedWord1"),
              dbs.database(dbname::Memory), QStringLiteral("WordTemp"));
    TableCursor back(dbname::Memory, QStringLiteral("WordTemp"));
    back.open();
    QStringList words, flags;
    for (int r = 0; r < back.rowCount(); ++r) {
        words << back.valueAt(r, QStringLiteral("JapaneseFull")).toString();
        flags << back.valueAt(r, QStringLiteral("GD_Flag")).toString();
    }
    QCOMPARE(words, QStringList({"w0", "w2", "w3", "w4"}));
    // Rows and flags come back in ID order, exactly as they were before the copy out.
    QCOMPARE(flags, QStringList({"0", "0", "1", "0"}));
    back.append({{QStringLiteral("JapaneseFull"), QStringLiteral("w5")}});
    // The copied IDs are 1, 3, 4 and 5, so the next append gets 6. This shows the copy kept the
    // original IDs.
    QCOMPARE(back.value(QStringLiteral("ID")).toInt(), 6);
    // drop removes the table from the database itself, not just from the cursor.
    back.drop();
    QVERIFY(!dbs.database(dbname::Memory).tableExists(QStringLiteral("WordTemp")));
}

// A store whose schema text was edited to run more statements: only a plain copy of its
// columns and rows is made; nothing the file says is run.
void tst_ContentDb::copyRunsNoSqlFromTheFile()
{
    TestHome home;
    auto &dbs = ContentDatabases::instance();
    Database &store = dbs.database(dbname::UnFinished);
    // One row whose JapaneseFull is the text '10' in a VARCHAR column.
    store.exec(QStringLiteral("create table UnFinishedWord1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "JapaneseFull VARCHAR(200)); insert into UnFinishedWord1 (JapaneseFull) "
                              "values ('10')"));
    const QString planted = home.file(QStringLiteral("planted.db"));
    // With writable_schema on, SQLite lets the stored CREATE text in sqlite_master be rewritten
    // directly.
    store.exec(QStringLiteral("pragma writable_schema=on"));
    // The stored CREATE text now also carries an ATTACH of a new file and a CREATE TABLE inside
    // it.
    Statement edit(store, QStringLiteral("update sqlite_master set sql=:s where name='UnFinishedWord1'"));
    edit.bindText(
        QStringLiteral("s"),
        QStringLiteral("CREATE TABLE UnFinishedWord1 (ID INTEGER PRIMARY KEY AUTOINCREMENT, JapaneseFull "
                       "VARCHAR(200)); ATTACH '%1' AS x; CREATE TABLE x.t(a)")
            .arg(planted));
    edit.run();
    store.exec(QStringLiteral("pragma writable_schema=off"));
    // Closing forces the next open to read the edited schema from the file.
    dbs.closeAll();

    copyTable(dbs.database(dbname::UnFinished), QStringLiteral("UnFinishedWord1"),
              dbs.database(dbname::Memory), QStringLiteral("WordTemp"));
    // The attached file would exist if the stored schema text had been run while the copy was
    // made.
    QVERIFY(!QFile::exists(planted));
    TableCursor back(dbname::Memory, QStringLiteral("WordTemp"));
    back.open();
    QCOMPARE(back.rowCount(), 1);
    // QVariant comparison needs the QString '10' here, so the copy must keep the value's text type
    // and not turn it into a number.
    QCOMPARE(back.value(QStringLiteral("JapaneseFull")), QVariant(QStringLiteral("10"))); // text stays text
}

HOSHI_TEST_GUILESS_MAIN(tst_ContentDb)
#include "test_contentdb.moc"
