// The course builder's checks of the course source: each broken source stops the build with
// "file:line: message", a non-zero exit and an untouched output folder. Nothing outside the
// source folder is read, and nothing outside the output folder is removed.

#include "TestHome.h"
#include "TestMain.h"

#include "content/ContentDatabases.h"
#include "content/CourseData.h"

#include <QtTest>

using namespace hoshi;
using namespace hoshi::content;

namespace {

// Outcome of one builder process: the exit code, or -1 when the process crashed, plus everything
// it wrote to standard output and standard error, decoded as UTF-8.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the builder with --source and --out, followed by the extra options. By default the extra
// options are "--voice tone", so no speech synthesiser is needed. The call blocks for up to 300000
// ms (five minutes) and reads both output channels only after the wait. Tests compare the exit
// code with 0 for success and 1 for a rejected source.
Run build(const QString &source, const QString &out,
          const QStringList &extra = {QStringLiteral("--voice"), QStringLiteral("tone")})
{
    QProcess p;
    p.start(QStringLiteral(HOSHI_COURSEBUILDER),
            QStringList{QStringLiteral("--source"), source, QStringLiteral("--out"), out} + extra);
    p.waitForFinished(300000);
    // A crashed builder gives -1. That value fails both QCOMPARE(…, 0) and QCOMPARE(…, 1), so a
    // crash is never mistaken for a clean rejection.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

// Creates any missing parent folders and replaces an existing file's content. A failed QVERIFY
// here records the failure but returns only from this helper, so the calling test carries on.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Column row of a words/NN.tsv file. The "missing column" case drops its last column, 'meaning',
// to trigger the error.
const QByteArray WordHeader = "code\tgroup\thanzi\tkana\troma\tpos\tmeaning\n";

// Accent types of a built course's words by sound code, read the way the program reads them.
QHash<QString, std::optional<int>> accents(const QString &programFolder, const QString &lesson)
{
    // Points HOSHI_HOME at the built folder. closeAll before the read makes lessonWords open that
    // folder's databases rather than ones already open. closeAll afterwards, with the old value
    // restored, keeps later reads off this folder.
    const QByteArray previous = qgetenv("HOSHI_HOME");
    qputenv("HOSHI_HOME", QFile::encodeName(programFolder));
    ContentDatabases::instance().closeAll();
    QHash<QString, std::optional<int>> found;
    // Keyed by sound code. QHash::insert replaces the value, so if a code occurred twice the last
    // word read would win.
    for (const Word &w : lessonWords(lesson, LessonMatch::Containing))
        found.insert(w.soundCode, w.accent);
    ContentDatabases::instance().closeAll();
    qputenv("HOSHI_HOME", previous);
    return found;
}
// Column row of a texts/NN.tsv file.
const QByteArray TextHeader = "code\tpart\tsentence\treading\ttranslation\n";

// Kana that a lone reading confuses (は/わ, へ/え, を/お) and two pairs of one sound (お/を, じ/ぢ).
const QByteArray ConfusableKana = "code\thiragana\tkatakana\troma\tgroup\n"
                                  "026\tは\tハ\tha\tQingYing\n"
                                  "044\tわ\tワ\twa\tQingYing\n"
                                  "029\tへ\tヘ\the\tQingYing\n"
                                  "004\tえ\tエ\te\tQingYing\n"
                                  "045\tを\tヲ\to\tQingYing\n"
                                  "005\tお\tオ\to\tQingYing\n"
                                  "053\tじ\tジ\tji\tZhuoYing\n"
                                  "058\tぢ\tヂ\tji\tZhuoYing\n";

// Open JTalk and its voice. The build fetches the voice beside the tests, so a missing one is a
// broken setup, not a reason to skip.
bool haveSpeech()
{
    // Both parts are needed: the open_jtalk executable on the search path and the voice file at
    // HOSHI_HTSVOICE.
    return !QStandardPaths::findExecutable(QStringLiteral("open_jtalk")).isEmpty()
           && QFileInfo::exists(QStringLiteral(HOSHI_HTSVOICE));
}
// Used as the QVERIFY2 message, so a machine without speech makes the speech tests fail with this
// hint rather than pass quietly.
constexpr char NoSpeech[] = "open_jtalk or its voice is missing (scripts/setup.sh installs and fetches them)";

// Options for a build that synthesises speech. Each caller passes its own temporary folder as the
// speech cache.
QStringList speechOptions(const QString &cache)
{
    return {QStringLiteral("--voice"),      QStringLiteral("speech"),         QStringLiteral("--htsvoice"),
            QStringLiteral(HOSHI_HTSVOICE), QStringLiteral("--speech-cache"), cache};
}

// A missing or unreadable file reads as an empty array. Two missing clips would therefore compare
// equal, which is why the kana test checks one clip is non-empty first.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// QtTest runs the private slots in declaration order, starting with initTestCase. Each slot ending
// in _data supplies the rows for the slot of the same name without the suffix.
class tst_CourseBuilder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buildsTestCourse();
    void brokenSource_data();
    void brokenSource();
    void speechChecksReadingsAndFindsAccents();
    void speechReadsLoneKanaAsThemselves();
    void kanaOfDifferentSoundsNeedTheirOwnRecordings_data();
    void kanaOfDifferentSoundsNeedTheirOwnRecordings();
    void staleLinksRemovedNotFollowed();

private:
    // QTemporaryDir removes this folder when the test object is destroyed, so the reference build
    // lasts for the whole run.
    QTemporaryDir m_built; // a finished build of the test course, copied by every case
};

// If the test course does not build, this comparison fails. QtTest then skips every other slot,
// which all assume a working builder.
void tst_CourseBuilder::initTestCase()
{
    QCOMPARE(build(QStringLiteral(HOSHI_TEST_COURSE_SOURCE), m_built.path()).exitCode, 0);
}

// Builds the test course into a fresh folder. It checks the summary line, the files the program
// needs, and that no staging folder is left behind.
void tst_CourseBuilder::buildsTestCourse()
{
    QTemporaryDir out;
    const Run run = build(QStringLiteral(HOSHI_TEST_COURSE_SOURCE), out.path());
    QCOMPARE(run.exitCode, 0);
    // startsWith lets the builder print more after the counts. The counts themselves must match
    // the test course source exactly.
    QVERIFY2(run.out.startsWith(
                 QStringLiteral("course built: 7 lessons, 27 words, 23 sentences, 12 kana, 62 recordings")),
             qPrintable(run.out));
    // Each listed path must exist in the output, and a missing one is named by the failure
    // message.
    for (const char *file : {"data/KAZEOneData.dat", "data/KAZEOneData01.dat", "data/KAZEOneData04.dat",
                             "data/VoiceDB.dic", "data/GData.dat", "data/Resource.dat", "data/Content.ini",
                             "MuteData/5.MP3", "ok.wav", "pass.wav", "Help/index.html"})
        QVERIFY2(QFile::exists(out.filePath(QString::fromLatin1(file))), file);
    QVERIFY(QFileInfo(out.filePath(QStringLiteral("Temp"))).isDir());
    // A successful build leaves no staging folder behind.
    QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral(".coursebuilder-staging"))));
    // The accent column of the source is stored; words without one have none with tones.
    const auto stored = accents(out.path(), QStringLiteral("Hoshi第2课"));
    QCOMPARE(stored.value(QStringLiteral("KZ1D0201002")), std::optional<int>(1));
    // value() returns an empty optional for an unknown code too, so this line also passes if
    // KZ1D0201001 is absent. The line above shows the lesson was read.
    QCOMPARE(stored.value(QStringLiteral("KZ1D0201001")), std::optional<int>());
}

// Two builds over one source. The first fails because Open JTalk reads 角 differently from the
// source. The second adds a course dictionary entry, passes, and stores accent types taken from
// the synthesiser.
void tst_CourseBuilder::speechChecksReadingsAndFindsAccents()
{
    QVERIFY2(haveSpeech(), NoSpeech);
    QTemporaryDir source, out, cache;
    const QStringList speech = speechOptions(cache.path());
    // 雨 (a-me, falling after the first mora) and 飴 (rising); 角 is かど here, but Open JTalk
    // reads it カク alone.
    writeFile(source.filePath(QStringLiteral("words/02.tsv")),
              WordHeader
                  + "KZ1D0201001\t单词1\t雨\tあめ\tame\t名\t雨\n"
                    "KZ1D0201002\t单词1\t飴\tあめ\tame\t名\t糖\n"
                    "KZ1D0201003\t单词1\t角\tかど\tkado\t名\t拐角\n");
    Run run = build(source.path(), out.path(), speech);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(
        run.err.contains(QStringLiteral("words/02.tsv:4: KZ1D0201003: '角' is read かど, synthesised カク")),
        qPrintable(run.err));
    // 雨 is read as its source says, so its code must not appear among the errors.
    QVERIFY(!run.err.contains(QStringLiteral("KZ1D0201001")));
    // The out folder was empty and the build failed, so no lesson data may have been written.
    QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("data/KAZEOneData.dat"))));

    // A course dictionary entry fixes the reading; the accents come from the synthesiser.
    writeFile(source.filePath(QStringLiteral("speech/userdict.csv")),
              "# test entry\n角,1345,1345,3000,名詞,一般,*,*,*,*,角,カド,カド,1/2,C3\n");
    // The same source and out folders are reused, and the cache folder is shared with the failed
    // run.
    run = build(source.path(), out.path(), speech);
    QCOMPARE(run.exitCode, 0);
    // Three words, three readings checked.
    QVERIFY2(run.out.contains(QStringLiteral("3 readings checked")), qPrintable(run.out));
    const auto found = accents(out.path(), QStringLiteral("Hoshi第2课"));
    // The word rows carry no accent column. These accent types therefore come from synthesis,
    // unlike the tone build in buildsTestCourse, where KZ1D0201001 has none.
    QCOMPARE(found.value(QStringLiteral("KZ1D0201001")), std::optional<int>(1));
    QCOMPARE(found.value(QStringLiteral("KZ1D0201002")), std::optional<int>(2));
    QCOMPARE(found.value(QStringLiteral("KZ1D0201003")), std::optional<int>(1));
}

// A kana alone is spoken as itself (not は as the particle わ), and the reading check compares
// what was spoken with the kana's own romanisation.
void tst_CourseBuilder::speechReadsLoneKanaAsThemselves()
{
    QVERIFY2(haveSpeech(), NoSpeech);
    QTemporaryDir source, out, clips, cache;
    // --clip-copies makes the builder write each kana's clip as CODE.mp3 into the clips folder,
    // which the clip lambda reads back.
    QStringList speech = speechOptions(cache.path());
    speech << QStringLiteral("--clip-copies") << clips.path();
    writeFile(source.filePath(QStringLiteral("words/01.tsv")),
              WordHeader + "KZ1D0101001\t\t本\tほん\thon\t名\t书\n");
    writeFile(source.filePath(QStringLiteral("kana/kana.tsv")), ConfusableKana);
    Run run = build(source.path(), out.path(), speech);
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    // One word plus the eight kana rows of ConfusableKana gives nine checked readings.
    QVERIFY2(run.out.contains(QStringLiteral("9 readings checked")), qPrintable(run.out));
    auto clip = [&](const char *code) {
        return readFile(clips.filePath(QLatin1String(code) + QStringLiteral(".mp3")));
    };
    // Without this check, two missing clips would read as equal empty arrays and pass the じ/ぢ
    // comparison below.
    QVERIFY(!clip("026").isEmpty());
    // If lone は were spoken as the particle わ, these two clips would be equal.
    QVERIFY(clip("026") != clip("044"));
    QVERIFY(clip("029") != clip("004"));
    // じ and ぢ are one sound: the same recording is no fault.
    QCOMPARE(clip("053"), clip("058"));

    // A dictionary that makes the lone ハ "wa" is caught by the kana's romanisation.
    writeFile(source.filePath(QStringLiteral("speech/userdict.csv")),
              "ハ,2,2,-5000,フィラー,*,*,*,*,*,ハ,ハ,ワ,1/1,*\n");
    run = build(source.path(), out.path(), speech);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.contains(QStringLiteral("kana/kana.tsv:2: 026: 'ハ' is ha, synthesised wa")),
             qPrintable(run.err));
    // わ, code 044, is still synthesised as wa, which matches its own romanisation, so it must not
    // be reported.
    QVERIFY(!run.err.contains(QStringLiteral("044:")));
}

// Kana of different sounds never share a recording; kana of one sound (お/を, じ/ぢ) may.
void tst_CourseBuilder::kanaOfDifferentSoundsNeedTheirOwnRecordings_data()
{
    // The shared codes all get the same recording file. The extra kana rows are appended after
    // ConfusableKana's eight rows.
    QTest::addColumn<QStringList>("shared");  // kana codes given one recorded file
    QTest::addColumn<QByteArray>("moreKana"); // rows added to the kana table
    QTest::addColumn<QStringList>("voice");
    QTest::addColumn<QString>("expected"); // "file:line: message" without the folder; empty = builds
    const QStringList tone{QStringLiteral("--voice"), QStringLiteral("tone")};
    QTest::newRow("は and わ")
        << QStringList{"026", "044"} << QByteArray() << tone
        << "kana/kana.tsv:3: 044: わ (wa) has the same recording as 026 は (ha) on line 2";
    QTest::newRow("え and へ")
        << QStringList{"004", "029"} << QByteArray() << tone
        << "kana/kana.tsv:5: 004: え (e) has the same recording as 029 へ (he) on line 4";
    // お and を share the romanisation o, and じ and ぢ share ji, so one recording for each pair
    // builds.
    QTest::newRow("お and を") << QStringList{"005", "045"} << QByteArray() << tone << QString();
    QTest::newRow("じ and ぢ") << QStringList{"053", "058"} << QByteArray() << tone << QString();
    // espeak-ng (Open JTalk's voice missing) checks no readings: one text for two sounds is caught.
    QTest::newRow("one text for two sounds")
        << QStringList() << QByteArray("027\tは\tハ\twa\tQingYing\n")
        << QStringList{QStringLiteral("--voice"), QStringLiteral("speech"), QStringLiteral("--htsvoice"),
                       QStringLiteral("/nonexistent.htsvoice")}
        << "kana/kana.tsv:10: 027: は (wa) is synthesised from the same text 'は' as 026 は (ha) on line 2";
}

// Copies the test course and swaps in the confusable kana table. It then gives the shared codes
// identical recordings, builds, and compares the result with the row's expectation.
void tst_CourseBuilder::kanaOfDifferentSoundsNeedTheirOwnRecordings()
{
    QFETCH(QStringList, shared);
    QFETCH(QByteArray, moreKana);
    QFETCH(QStringList, voice);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("course"));
    copyTree(QStringLiteral(HOSHI_TEST_COURSE_SOURCE), source);
    writeFile(source + QStringLiteral("/kana/kana.tsv"), ConfusableKana + moreKana);
    // QFile::remove fails if the file is absent, so this step needs examples.tsv in the test
    // course.
    QVERIFY(QFile::remove(source + QStringLiteral("/kana/examples.tsv"))); // of kana not in this table
    // ok.wav serves only as a valid recording. Writing the same bytes for every shared code makes
    // their recordings identical.
    const QByteArray recording = readFile(source + QStringLiteral("/sounds/ok.wav"));
    QVERIFY(!recording.isEmpty());
    for (const QString &code : shared)
        writeFile(source + QStringLiteral("/recordings/") + code + QStringLiteral(".wav"), recording);
    const Run run = build(source, dir.filePath(QStringLiteral("program")), voice);
    // Strips the source folder from the messages so the expected "kana/kana.tsv:…" text is
    // independent of the temporary path.
    const QString message = run.err.trimmed().replace(source + QLatin1Char('/'), QString());
    if (expected.isEmpty()) {
        QVERIFY2(run.exitCode == 0, qPrintable(message));
    } else {
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(message.contains(expected), qPrintable(message));
    }
}

// Each row breaks the copied test course in one way, by writing a file and/or making changes. It
// names the message the builder must start its error output with.
void tst_CourseBuilder::brokenSource_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // "file:line: message" without the folder
    // Made before the build: "PATH" a link to a file outside the source, "PATH/" a link to a
    // folder outside it, "-PATH" a folder removed from the source, "+PATH" a sparse file of 33 MiB.
    QTest::addColumn<QString>("change");

    QTest::newRow("missing column") << "words/03.tsv" << QByteArray("code\tgroup\thanzi\tkana\troma\tpos\n")
                                    << "words/03.tsv:1: missing column 'meaning'" << QString();
    QTest::newRow("lesson outside 1..20")
        << "texts/21.tsv" << TextHeader << "texts/21.tsv:1: lesson 21 is outside" << QString();
    // The codes here put the lesson in the two digits after KZ1D and the group in the next two, as
    // the lesson and group rows below show. KZ1D03011 is too short to hold them.
    QTest::newRow("malformed code") << "words/03.tsv"
                                    << WordHeader + "KZ1D03011\t单词1\t本\tほん\thon\t名\t书\n"
                                    << "words/03.tsv:2: malformed sound code 'KZ1D03011'" << QString();
    QTest::newRow("word code as text code")
        << "texts/03.tsv" << TextHeader + "KZ1D0301001\t前文\t本です。\tほんです。\t是书。\n"
        << "texts/03.tsv:2: malformed sound code" << QString();
    QTest::newRow("duplicate code") << "words/03.tsv"
                                    << WordHeader
                                           + "KZ1D0301001\t单词1\t本\tほん\thon\t名\t书\n\n# "
                                             "again\nKZ1D0301001\t单词1\t本\tほん\thon\t名\t书\n"
                                    << "words/03.tsv:5: duplicate sound code 'KZ1D0301001'" << QString();
    // A texts file with a code naming lesson 02 is reported as a lesson mismatch.
    QTest::newRow("duplicate across lessons")
        << "texts/03.tsv" << TextHeader + "KZ1K0201001\t前文\t本です。\tほんです。\t是书。\n"
        << "texts/03.tsv:2: sound code 'KZ1K0201001' names lesson 02, but the file is lesson 3" << QString();
    QTest::newRow("lesson digits") << "words/03.tsv"
                                   << WordHeader + "KZ1D0401001\t单词1\t本\tほん\thon\t名\t书\n"
                                   << "words/03.tsv:2: sound code 'KZ1D0401001' names lesson 04" << QString();
    // Lesson 5 takes only bare rows, as its one word group, while lesson 3 requires a named group.
    // The two rows test each direction.
    QTest::newRow("group in a bare lesson")
        << "words/05.tsv" << WordHeader + "KZ1D0501001\t单词1\t一\tいち\tichi\t数\t一\n"
        << "words/05.tsv:2: lesson 5 has one word group" << QString();
    QTest::newRow("bare group in a grouped lesson")
        << "words/03.tsv" << WordHeader + "KZ1D0301001\t\t本\tほん\thon\t名\t书\n"
        << "words/03.tsv:2: group '' is not allowed in lesson 3" << QString();
    QTest::newRow("group digits") << "words/03.tsv"
                                  << WordHeader + "KZ1D0302001\t单词1\t本\tほん\thon\t名\t书\n"
                                  << "words/03.tsv:2: sound code 'KZ1D0302001' must have 01" << QString();
    QTest::newRow("texts in lesson 1")
        << "texts/01.tsv" << TextHeader + "KZ1K0101001\t前文\t本です。\tほんです。\t是书。\n"
        << "texts/01.tsv:2: part '前文' is not allowed in lesson 1" << QString();
    QTest::newRow("reading text before lesson 6")
        << "texts/05.tsv" << TextHeader + "KZ1K0503001\t读解文\t本です。\tほんです。\t是书。\n"
        << "texts/05.tsv:2: part '读解文' is not allowed in lesson 5" << QString();
    QTest::newRow("missing document")
        << "notes/grammar/tree.tsv"
        << QByteArray("key\tparent\ttitle\tdocument\n1\t\t语法\t\n2\t1\t第1课\tnone.html\n")
        << "notes/grammar/tree.tsv:3: missing document 'none.html'" << QString();
    QTest::newRow("unknown parent") << "notes/grammar/tree.tsv"
                                    << QByteArray(
                                           "key\tparent\ttitle\tdocument\n1\t\t语法\t\n2\t9\t第1课\t\n")
                                    << "notes/grammar/tree.tsv:3: parent 9 is not a key" << QString();
    QTest::newRow("broken picture") << "pictures/05_broken.png" << QByteArray("not a picture")
                                    << "pictures/05_broken.png:1: missing or unreadable picture" << QString();
    QTest::newRow("recording without sound") << "recordings/KZ1D0101001.wav" << QByteArray("RIFF....WAVE")
                                             << "words/01.tsv:3: KZ1D0101001: recording" << QString();
    // 你 is outside code page 932. The wave dash below is rejected because it does not come back
    // unchanged after the round trip.
    QTest::newRow("not in code page 932")
        << "words/03.tsv" << WordHeader + "KZ1D0301001\t单词1\t你们\tほん\thon\t名\t书\n"
        << "words/03.tsv:2: column 'hanzi' does not survive code page 932: character '你'" << QString();
    QTest::newRow("wave dash does not round-trip")
        << "texts/03.tsv"
        << TextHeader + "KZ1K0301001\t前文\t九時〜五時です。\tくじから ごじです。\t九点到五点。\n"
        << "texts/03.tsv:2: column 'sentence' does not survive code page 932: character '〜'" << QString();
    QTest::newRow("kana group") << "kana/kana.tsv"
                                << QByteArray(
                                       "code\thiragana\tkatakana\troma\tgroup\n001\tあ\tア\ta\tSeiOn\n")
                                << "kana/kana.tsv:2: kana group 'SeiOn'" << QString();
    QTest::newRow("kana without romanisation")
        << "kana/kana.tsv" << QByteArray("code\thiragana\tkatakana\troma\tgroup\n001\tあ\tア\t\tQingYing\n")
        << "kana/kana.tsv:2: the kana has no romanisation" << QString();

    const QByteArray TreeHeader = "key\tparent\ttitle\tdocument\n";
    // The hanzi cell, cell 3 counting from 1, holds 70000 characters, over the 65536 limit.
    const QByteArray LongCell =
        QByteArray("KZ1D0301001\t单词1\t") + QByteArray(70000, 'a') + "\tほん\thon\t名\t书\n";
    QByteArray longLine = "KZ1D0301001\t单词1\t本\tほん\thon\t名\t书";
    // 110000 extra cells of 10 characters each (a tab plus nine) add 1100000 characters, over the
    // 1048576 limit, while no single cell is long.
    for (int i = 0; i < 110000; ++i)
        longLine += "\textra1234";
    const QString none;
    QTest::newRow("cycle in the notes tree")
        << "notes/grammar/tree.tsv" << TreeHeader + "1\t\t语法\t\n2\t3\tA\t\n3\t2\tB\t\n"
        << "notes/grammar/tree.tsv:3: parent links form a cycle: 2 -> 3 -> 2" << none;
    QTest::newRow("node that is its own parent")
        << "notes/grammar/tree.tsv" << TreeHeader + "1\t1\t语法\t\n"
        << "notes/grammar/tree.tsv:2: parent links form a cycle: 1 -> 1" << none;
    QTest::newRow("absolute document")
        << "notes/grammar/tree.tsv" << TreeHeader + "1\t\t语法\t\n2\t1\tA\t/etc/passwd\n"
        << "notes/grammar/tree.tsv:3: '/etc/passwd' is an absolute path" << none;
    // From notes/grammar, three steps up leave the source folder. The next row goes up only one
    // step and stays inside, so only the missing file is reported.
    QTest::newRow("document escaping the source")
        << "notes/grammar/tree.tsv" << TreeHeader + "1\t\t语法\t\n2\t1\tA\t../../../outside/secret.html\n"
        << "notes/grammar/tree.tsv:3: '../../../outside/secret.html' leads out of the source folder" << none;
    QTest::newRow("document inside through ..")
        << "notes/grammar/tree.tsv" << TreeHeader + "1\t\t语法\t\n2\t1\tA\t../pronunciation/none.html\n"
        << "notes/grammar/tree.tsv:3: missing document '../pronunciation/none.html'" << none;
    QTest::newRow("document linked outside")
        << "notes/grammar/tree.tsv" << TreeHeader + "1\t\t语法\t\n2\t1\tA\tsecret.html\n"
        << "notes/grammar/secret.html:1: symbolic link to"
        << "notes/grammar/secret.html";
    QTest::newRow("folder of documents linked outside")
        << "notes/grammar/tree.tsv" << TreeHeader + "1\t\t语法\t\n2\t1\tA\tlinked/secret.html\n"
        << "notes/grammar/linked:1: symbolic link to"
        << "notes/grammar/linked/";
    // Empty content leaves pictures/01_red.png as copied. The link 06_link.png, made by the change
    // column, is what is reported.
    QTest::newRow("picture linked outside")
        << "pictures/01_red.png" << QByteArray() << "pictures/06_link.png:1: symbolic link to"
        << "pictures/06_link.png";
    // index.html is written first, but then the change removes the whole help folder and replaces
    // it with a link to the outside folder.
    QTest::newRow("help linked outside")
        << "help/index.html" << QByteArray("<html></html>") << "help:1: symbolic link to"
        << "help/";
    QTest::newRow("cell too long") << "words/03.tsv" << WordHeader + LongCell
                                   << "words/03.tsv:2: cell 3 ('hanzi') is longer than 65536 characters"
                                   << none;
    QTest::newRow("line too long") << "words/03.tsv" << WordHeader + longLine + "\n"
                                   << "words/03.tsv:2: the line is longer than 1048576 characters" << none;
    // A '+' change makes a 33 MiB file, one MiB over the 32 MiB limit. As with the recording, the
    // error names the row that refers to the file where there is one.
    QTest::newRow("document too large")
        << "notes/grammar/tree.tsv" << TreeHeader + "1\t\t语法\t\n2\t1\tA\tbig.html\n"
        << "notes/grammar/tree.tsv:3: document 'big.html': the file is larger than 32 MiB"
        << "+notes/grammar/big.html";
    QTest::newRow("recording too large")
        << "words/01.tsv" << QByteArray()
        << "words/01.tsv:3: KZ1D0101001: recording recordings/KZ1D0101001.wav: the file is larger than 32 MiB"
        << "+recordings/KZ1D0101001.wav";
    QTest::newRow("picture too large")
        << "pictures/01_red.png" << QByteArray() << "pictures/07_big.png:1: the file is larger than 32 MiB"
        << "+pictures/07_big.png";
    // With the whole words folder removed, the error carries no file and line.
    QTest::newRow("no word files") << "texts/02.tsv" << TextHeader << "error: course source"
                                   << "-words";
    // All other word files are removed and words/01.tsv keeps only its header, so the course has
    // word files but no words.
    QTest::newRow("word files without words") << "words/01.tsv" << WordHeader << "error: course source"
                                              << "-words/02.tsv -words/05.tsv -words/06.tsv -words/20.tsv";
}

// Sets up a source copy and an out folder holding the reference build. It applies the row's
// breakage and builds, then expects exit code 1, the right message, and an out folder whose
// Content.ini and top-level entries match the reference build.
void tst_CourseBuilder::brokenSource()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    QFETCH(QString, change);

    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("course"));
    const QString out = dir.filePath(QStringLiteral("program"));
    copyTree(QStringLiteral(HOSHI_TEST_COURSE_SOURCE), source);
    // A previous build that a failed one must leave alone.
    copyTree(m_built.path(), out);
    QFile ini(out + QStringLiteral("/data/Content.ini"));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    const QByteArray before = ini.readAll();
    ini.close();

    // Rows that only need a change pass empty content, and then the copied file stays as it is.
    if (!content.isEmpty())
        writeFile(source + QLatin1Char('/') + file, content);
    // What a link would let the builder read.
    const QString outside = dir.filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/secret.html"), "secret");
    // Items are separated by spaces, so one row can make several changes, as the last row does.
    for (const QString &item : change.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (item.startsWith(QLatin1Char('-'))) {
            const QString path = source + QLatin1Char('/') + item.mid(1);
            // Removal must succeed, so every '-' path has to exist in the test course.
            QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
        } else if (item.startsWith(QLatin1Char('+'))) {
            QFile big(source + QLatin1Char('/') + item.mid(1));
            QVERIFY(QDir().mkpath(QFileInfo(big).path()));
            QVERIFY(big.open(QIODevice::WriteOnly));
            // Resizing the newly opened, empty file to 33 × 1024 × 1024 = 34603008 bytes makes it
            // just over the limit without writing its content.
            QVERIFY(big.resize(33 * 1024 * 1024));
        } else if (item.endsWith(QLatin1Char('/'))) {
            const QString link = source + QLatin1Char('/') + item.chopped(1);
            // QFile::link does not replace an existing path, so the copied folder is removed
            // before the link takes its name.
            QDir(link).removeRecursively();
            QVERIFY(QFile::link(outside, link));
        } else {
            QVERIFY(QFile::link(outside + QStringLiteral("/secret.html"), source + QLatin1Char('/') + item));
        }
    }
    const Run run = build(source, out);
    QCOMPARE(run.exitCode, 1);
    // Only the source path is stripped. Messages are expected to name source files relative to it.
    const QString message = run.err.trimmed().replace(source + QLatin1Char('/'), QString());
    QVERIFY2(message.startsWith(expected), qPrintable(message));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    // Compares Content.ini byte for byte with its content before the failed build.
    QCOMPARE(ini.readAll(), before);
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/.coursebuilder-staging")));
    // Only top-level names, hidden ones included, are compared. This catches a leftover or missing
    // entry, not a changed file deeper down.
    QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QDir(m_built.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A staging folder or Help folder left as a link (by a crash or by someone else) is replaced:
// the link goes, what it points to stays.
void tst_CourseBuilder::staleLinksRemovedNotFollowed()
{
    // The out folder starts with two links to a folder outside it. One link is named like the
    // staging folder, the other like Help.
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("program"));
    const QString keep = dir.filePath(QStringLiteral("keep"));
    writeFile(keep + QStringLiteral("/precious.txt"), "precious");
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QFile::link(keep, out + QStringLiteral("/.coursebuilder-staging")));
    QVERIFY(QFile::link(keep, out + QStringLiteral("/Help")));

    const Run run = build(QStringLiteral(HOSHI_TEST_COURSE_SOURCE), out);
    QCOMPARE(run.exitCode, 0);
    // The links were removed without emptying the folder they pointed to.
    QVERIFY(QFile::exists(keep + QStringLiteral("/precious.txt")));
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/.coursebuilder-staging")));
    // Help must now be a real folder with the built index.html. No index.html may appear in keep,
    // which would mean the build wrote through the old link.
    QVERIFY(!QFileInfo(out + QStringLiteral("/Help")).isSymLink());
    QVERIFY(QFile::exists(out + QStringLiteral("/Help/index.html")));
    QVERIFY(!QFile::exists(keep + QStringLiteral("/index.html")));
}

// The generated moc file included after this is needed because tst_CourseBuilder declares Q_OBJECT
// inside this .cpp file.
HOSHI_TEST_GUILESS_MAIN(tst_CourseBuilder)
#include "test_coursebuilder.moc"
