// The course schema as the builder writes the files and the program reads them: every stored
// recording sits where clipLocation() looks for it, the sound-code and lesson rules at their
// edges, the builder's --print-schema, and the typed record reads over the test course.

#include "TestHome.h"
#include "TestMain.h"

#include "content/ContentDatabases.h"
#include "content/CourseData.h"
#include "content/CourseSchema.h"
#include "content/Sql.h"

#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QtTest>

using namespace hoshi;
using namespace hoshi::content;

class tst_Schema : public QObject
{
    Q_OBJECT
private slots:
    // Closing every connection before and after each test keeps databases opened under one test's
    // TestHome from being used by the next test.
    void init() { ContentDatabases::instance().closeAll(); }
    void cleanup() { ContentDatabases::instance().closeAll(); }

    void builderAndProgramAgreeOnClips();
    void clipLocationEdges_data();
    void clipLocationEdges();
    void oneWordGroupLessons();
    void printedSchemaIsTheSchema();
    void databaseFilesConfigureTheRegistry();
    void decodedWords();
    void sentencesAndCatalogues();
    void lessonTextIsBound();
    void kanaNotesAndClips();
};

void tst_Schema::builderAndProgramAgreeOnClips()
{
    TestHome home;
    auto &dbs = ContentDatabases::instance();
    QSet<QString> stored;
    // For every clip route, each sound code stored in its table must resolve through clipLocation
    // to that same database and table. No code may appear in two tables.
    for (const schema::ClipRoute &route : schema::clipRoutes()) {
        Database &db = dbs.database(route.location.databaseName);
        Statement s(
            db, QStringLiteral("select %1 from %2").arg(schema::ClipTable::SoundCode, route.location.table));
        int rows = 0;
        while (s.step()) {
            const QString code = s.text(0);
            // clipLocation returns an optional, so a stored code it can't place fails QVERIFY2
            // with that code as the message.
            const auto where = schema::clipLocation(code);
            QVERIFY2(where, qPrintable(code));
            QCOMPARE(where->databaseName, route.location.databaseName);
            QCOMPARE(where->table, route.location.table);
            QVERIFY2(!stored.contains(code), qPrintable(code));
            stored.insert(code);
            ++rows;
        }
        QVERIFY2(rows > 0, qPrintable(route.location.table)); // the test course covers every route
    }
    // Every word and sentence has its recording in those tables.
    QSet<QString> used;
    // Containing matching takes in the group lessons such as "Hoshi第2课 单词1", whose names extend
    // the catalogue name.
    for (const QString &lesson : lessonCatalogue(Catalogue::Words))
        for (const Word &w : lessonWords(lesson, LessonMatch::Containing))
            used.insert(w.soundCode);
    for (const QString &lesson : lessonCatalogue(Catalogue::Texts))
        for (const Sentence &s : lessonSentences(lesson))
            used.insert(s.soundCode);
    // Equal sets mean that no word or sentence lacks a recording and no stored recording goes
    // unused.
    QCOMPARE(used, stored);
}

void tst_Schema::clipLocationEdges_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("table"); // empty: no location; "throws": SoundCodeError
    // The two characters after D or K are the lesson number. Word lessons 1 to 20 all sit in
    // Word01, while texts split at 7/8 and 14/15 into Text01, Text02 and Text03.
    QTest::newRow("settings sample") << "KZ1K0201003"
                                     << "Text01";
    QTest::newRow("word lesson 1") << "KZ1D0101001"
                                   << "Word01";
    QTest::newRow("word lesson 20") << "KZ1D2002001"
                                    << "Word01";
    QTest::newRow("text lesson 7") << "KZ1K0701001"
                                   << "Text01";
    QTest::newRow("text lesson 8") << "KZ1K0801001"
                                   << "Text02";
    QTest::newRow("text lesson 14") << "KZ1K1403001"
                                    << "Text02";
    QTest::newRow("text lesson 15") << "KZ1K1501001"
                                    << "Text03";
    QTest::newRow("text lesson 20") << "KZ1K2003001"
                                    << "Text03";
    // Lessons 0 and 21 lie just outside the range and give no location rather than an error. Codes
    // with another prefix, kana codes and a lower-case prefix also give no location.
    QTest::newRow("word lesson 0") << "KZ1D0001001"
                                   << "";
    QTest::newRow("word lesson 21") << "KZ1D2101001"
                                    << "";
    QTest::newRow("text lesson 0") << "KZ1K0001001"
                                   << "";
    QTest::newRow("text lesson 21") << "KZ1K2101001"
                                    << "";
    QTest::newRow("unknown prefix") << "KZ2D0101001"
                                    << "";
    QTest::newRow("kana code") << "001"
                               << "";
    QTest::newRow("lower-case prefix") << "kz1d0101001"
                                       << "";
    // A code with the right prefix but no readable lesson number throws SoundCodeError instead of
    // returning no location.
    QTest::newRow("letters for lesson") << "KZ1DAB01001"
                                        << "throws";
    QTest::newRow("prefix alone") << "KZ1K"
                                  << "throws";
}

void tst_Schema::clipLocationEdges()
{
    QFETCH(QString, code);
    QFETCH(QString, table);
    if (table == QLatin1String("throws")) {
        QVERIFY_THROWS_EXCEPTION(schema::SoundCodeError, schema::clipLocation(code));
        return;
    }
    const auto where = schema::clipLocation(code);
    // An empty optional is turned into an empty string so that it compares equal to the empty
    // expected table.
    QCOMPARE(where ? where->table : QString(), table);
}

void tst_Schema::oneWordGroupLessons()
{
    QList<int> one;
    // The loop runs one step past both ends of the lesson range, so 0 and LessonCount + 1 are also
    // checked to be false.
    for (int lesson = 0; lesson <= schema::LessonCount + 1; ++lesson)
        if (schema::lessonHasOneWordGroup(lesson))
            one << lesson;
    QCOMPARE(one, QList<int>({1, 5}));
    // The name form reads the lesson number exactly as written. 15 is not 5, a leading zero
    // doesn't count, and a name with a group suffix is not a lesson name.
    QVERIFY(schema::lessonHasOneWordGroup(QStringLiteral("Hoshi第5课")));
    QVERIFY(!schema::lessonHasOneWordGroup(QStringLiteral("Hoshi第15课")));
    QVERIFY(!schema::lessonHasOneWordGroup(QStringLiteral("Hoshi第05课")));
    QVERIFY(!schema::lessonHasOneWordGroup(QStringLiteral("Hoshi第5课 单词1")));
    // lessonField joins lesson and group with a blank; with an empty group only the lesson name is
    // left.
    QCOMPARE(schema::lessonField(7, QStringLiteral("单词2")), QStringLiteral("Hoshi第7课 单词2"));
    QCOMPARE(schema::lessonField(1, QString()), QStringLiteral("Hoshi第1课"));
}

void tst_Schema::printedSchemaIsTheSchema()
{
    // The builder runs as a separate process, so its printed schema is compared with the program's
    // own schema::toJson() object.
    QProcess builder;
    builder.start(QStringLiteral(HOSHI_COURSEBUILDER), {QStringLiteral("--print-schema")});
    // waitForFinished returns false once 30 seconds pass, which fails the test instead of hanging
    // it.
    QVERIFY(builder.waitForFinished(30000));
    QCOMPARE(builder.exitCode(), 0);
    QJsonParseError error;
    const QJsonDocument printed = QJsonDocument::fromJson(builder.readAllStandardOutput(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(printed.object(), schema::toJson());
    // The two entries match lessons 1 and 5 in oneWordGroupLessons.
    QCOMPARE(printed.object().value(QStringLiteral("oneWordGroupLessons")).toArray().size(), 2);
}

void tst_Schema::databaseFilesConfigureTheRegistry()
{
    TestHome home;
    auto &dbs = ContentDatabases::instance();
    dbs.configure();
    // configure registers one entry for each schema database file, including writable ones and
    // ones with no file name.
    QCOMPARE(dbs.entries().size(), schema::databaseFiles().size());
    for (const schema::DatabaseFile &f : schema::databaseFiles()) {
        // Only read-only databases that name a file are checked for a data file and for their
        // tables.
        if (f.file.isEmpty() || f.writable)
            continue;
        QVERIFY2(QFileInfo::exists(home.file(QStringLiteral("data/") + schema::dataFileName(f.databaseName))),
                 qPrintable(f.file));
        // Every table the schema puts in this database is there, with its columns.
        for (const schema::TableDef &t : schema::contentTables()) {
            if (t.databaseName != f.databaseName)
                continue;
            QStringList columns;
            for (const schema::Column &c : t.columns)
                columns << c.name;
            // Column names are compared as ordered lists, so the column order in the database file
            // must also match the schema.
            QCOMPARE(dbs.database(f.databaseName).columnNames(t.name), columns);
        }
    }
}

void tst_Schema::decodedWords()
{
    TestHome home;
    // Lesson 1 has a single word group, so its words are stored under the bare lesson name and
    // Exact matching finds all six.
    const QList<Word> words = lessonWords(QStringLiteral("Hoshi第1课"), LessonMatch::Exact);
    QCOMPARE(words.size(), 6);
    QCOMPARE(words[0].hanZi, std::optional<QString>(QStringLiteral("私")));
    QCOMPARE(words[0].jiaMing, QStringLiteral("わたし"));
    QCOMPARE(words[0].ciYi, std::optional<QString>(QStringLiteral("我")));
    QCOMPARE(words[0].roma, QStringLiteral("watashi"));
    QCOMPARE(words[0].soundCode, QStringLiteral("KZ1D0101001"));
    // Optional fields have no value when the course stores nothing for them, as with the kanji of
    // a kana-only word or the word class of the fifth word.
    QVERIFY(!words[1].hanZi); // kana only
    QCOMPARE(words[1].jiaMing, QStringLiteral("あなた"));
    QVERIFY(!words[4].ciXing);
    QVERIFY(words[4].ciYi);

    QSet<QString> lessons;
    // Lesson 2 has two word groups, and Containing matching returns words from both under their
    // full group names.
    for (const Word &w : lessonWords(QStringLiteral("Hoshi第2课"), LessonMatch::Containing))
        lessons.insert(w.lesson);
    QCOMPARE(lessons,
             QSet<QString>({QStringLiteral("Hoshi第2课 单词1"), QStringLiteral("Hoshi第2课 单词2")}));
}

void tst_Schema::sentencesAndCatalogues()
{
    TestHome home;
    // The catalogues list lessons in number order. Text order would put "Hoshi第20课" before
    // "Hoshi第2课", since the digit 0 sorts below 课.
    QCOMPARE(lessonCatalogue(Catalogue::Words),
             QStringList({"Hoshi第1课", "Hoshi第2课", "Hoshi第5课", "Hoshi第6课", "Hoshi第20课"}));
    QCOMPARE(lessonCatalogue(Catalogue::Texts),
             QStringList({"Hoshi第2课", "Hoshi第6课", "Hoshi第8课", "Hoshi第15课"}));

    // With a part name, only the sentences of "Hoshi第2课 前文" come back. The sound code KZ1K0201003
    // is the settings sample also checked in clipLocationEdges.
    const QList<Sentence> front = lessonSentences(QStringLiteral("Hoshi第2课"), QStringLiteral("前文"));
    QVERIFY(!front.isEmpty());
    const auto sample = std::find_if(front.begin(), front.end(), [](const Sentence &s) {
        return s.soundCode == QLatin1String("KZ1K0201003");
    });
    QVERIFY(sample != front.end());
    QCOMPARE(sample->juZi, QStringLiteral("あれは新聞ではありません。"));
    QCOMPARE(sample->juYi, QStringLiteral("那不是报纸。"));
    QCOMPARE(sample->lesson, QStringLiteral("Hoshi第2课 前文"));
    // Without a part name, every part of lesson 2 comes back. The blank after 课 in the check keeps
    // lesson 20 from passing as lesson 2.
    for (const Sentence &s : lessonSentences(QStringLiteral("Hoshi第2课")))
        QVERIFY2(s.lesson.startsWith(QStringLiteral("Hoshi第2课 ")), qPrintable(s.lesson));
    // All parts together must outnumber the 前文 part alone, so the lesson has more than one part.
    QVERIFY(lessonSentences(QStringLiteral("Hoshi第2课")).size() > front.size());
}

void tst_Schema::lessonTextIsBound()
{
    TestHome home;
    // Each of these texts would widen the condition if pasted into the SQL. Both match kinds and
    // the sentence lookup must treat it as an ordinary lesson name and find nothing.
    for (const QString &lesson :
         {QStringLiteral("Hoshi第2课' or '1'='1"), QStringLiteral("x' or Lesson like '%")}) {
        QVERIFY(lessonWords(lesson, LessonMatch::Exact).isEmpty());
        QVERIFY(lessonWords(lesson, LessonMatch::Containing).isEmpty());
        QVERIFY(lessonSentences(lesson, QStringLiteral("前文")).isEmpty());
    }
}

void tst_Schema::kanaNotesAndClips()
{
    TestHome home;
    const QList<Kana> all = kanaList();
    QVERIFY(!all.isEmpty());
    // The list starts at kana code 001, and kana() looks codes up in the same three-digit form.
    QCOMPARE(all.first().code, QStringLiteral("001"));
    const std::optional<Kana> a = kana(QStringLiteral("001"));
    QVERIFY(a);
    QCOMPARE(a->hiragana, QStringLiteral("あ"));
    QCOMPARE(a->katakana, QStringLiteral("ア"));
    QCOMPARE(a->group, QStringLiteral("QingYing"));
    QVERIFY(!a->rules.isEmpty());
    QVERIFY(!a->sound.isEmpty());
    // A kana without a rules document gets an empty rules text rather than no kana at all. An
    // unknown code gives no value.
    QVERIFY(kana(QStringLiteral("002"))->rules.isEmpty()); // no rules document
    QVERIFY(!kana(QStringLiteral("999")));

    const QList<Note> grammar = notesTree(NotesBook::Grammar);
    // Notes come as a flat list with keys and optional parent keys. The first note, key 10, is a
    // root, and the third hangs under key 11.
    QVERIFY(grammar.size() >= 3);
    QCOMPARE(grammar[0].key, 10);
    QVERIFY(!grammar[0].parent);
    QCOMPARE(grammar[2].parent, std::optional<int>(11));
    // A note with content returns its markup, while a heading has an empty document.
    QVERIFY(noteDocument(NotesBook::Grammar, grammar[2].title).contains("<"));
    QVERIFY(noteDocument(NotesBook::Grammar, grammar[0].title).isEmpty()); // a heading

    // value_or gives an empty array when nothing is found, so the size check fails instead of
    // dereferencing an empty optional.
    QVERIFY(clip(QStringLiteral("KZ1K0201003")).value_or(QByteArray()).size() > 100);
    // A well-formed code with no stored clip gives no value. So does a code for lesson 21, which
    // clipLocation can't place. A code with no lesson number throws, just as clipLocation does.
    QVERIFY(!clip(QStringLiteral("KZ1K0299999")));
    QVERIFY(!clip(QStringLiteral("KZ1D2101001")));
    QVERIFY_THROWS_EXCEPTION(schema::SoundCodeError, clip(QStringLiteral("KZ1Dxx")));
}

HOSHI_TEST_GUILESS_MAIN(tst_Schema)
#include "test_schema.moc"
