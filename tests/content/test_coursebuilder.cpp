// The course builder's checks of the course source: each broken source stops the build with
// "file:line: message", a non-zero exit and an untouched output folder.

#include "TestHome.h"

#include "content/ContentDatabases.h"
#include "content/CourseData.h"

#include <QtTest>

using namespace hoshi;
using namespace hoshi::content;

namespace {

struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run build(const QString &source, const QString &out,
          const QStringList &extra = {QStringLiteral("--voice"), QStringLiteral("tone")})
{
    QProcess p;
    p.start(QStringLiteral(HOSHI_COURSEBUILDER),
            QStringList{QStringLiteral("--source"), source, QStringLiteral("--out"), out} + extra);
    p.waitForFinished(300000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

const QByteArray WordHeader = "code\tgroup\thanzi\tkana\troma\tpos\tmeaning\n";

// Accent types of a built course's words by sound code, read the way the program reads them.
QHash<QString, std::optional<int>> accents(const QString &programFolder, const QString &lesson)
{
    const QByteArray previous = qgetenv("HOSHI_HOME");
    qputenv("HOSHI_HOME", QFile::encodeName(programFolder));
    ContentDatabases::instance().closeAll();
    QHash<QString, std::optional<int>> found;
    for (const Word &w : lessonWords(lesson, LessonMatch::Containing))
        found.insert(w.soundCode, w.accent);
    ContentDatabases::instance().closeAll();
    qputenv("HOSHI_HOME", previous);
    return found;
}
const QByteArray TextHeader = "code\tpart\tsentence\treading\ttranslation\n";

} // namespace

class tst_CourseBuilder : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void buildsTestCourse();
    void brokenSource_data();
    void brokenSource();
    void speechChecksReadingsAndFindsAccents();

private:
    QTemporaryDir m_built; // a finished build of the test course, copied by every case
};

void tst_CourseBuilder::initTestCase()
{
    QCOMPARE(build(QStringLiteral(HOSHI_TEST_COURSE_SOURCE), m_built.path()).exitCode, 0);
}

void tst_CourseBuilder::buildsTestCourse()
{
    QTemporaryDir out;
    const Run run = build(QStringLiteral(HOSHI_TEST_COURSE_SOURCE), out.path());
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.startsWith(
                 QStringLiteral("course built: 7 lessons, 27 words, 23 sentences, 12 kana, 62 recordings")),
             qPrintable(run.out));
    for (const char *file : {"data/KAZEOneData.dat", "data/KAZEOneData01.dat", "data/KAZEOneData04.dat",
                             "data/VoiceDB.dic", "data/GData.dat", "data/Resource.dat", "data/Content.ini",
                             "MuteData/5.MP3", "ok.wav", "pass.wav", "Help/index.html"})
        QVERIFY2(QFile::exists(out.filePath(QString::fromLatin1(file))), file);
    QVERIFY(QFileInfo(out.filePath(QStringLiteral("Temp"))).isDir());
    QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral(".coursebuilder-staging"))));
    // The accent column of the source is stored; words without one have none with tones.
    const auto stored = accents(out.path(), QStringLiteral("Hoshi第2课"));
    QCOMPARE(stored.value(QStringLiteral("KZ1D0201002")), std::optional<int>(1));
    QCOMPARE(stored.value(QStringLiteral("KZ1D0201001")), std::optional<int>());
}

void tst_CourseBuilder::speechChecksReadingsAndFindsAccents()
{
    const QString voice = QStringLiteral(HOSHI_HTSVOICE);
    if (QStandardPaths::findExecutable(QStringLiteral("open_jtalk")).isEmpty() || !QFileInfo::exists(voice))
        QSKIP("open_jtalk or its voice is missing (scripts/setup.sh installs and fetches them)");
    QTemporaryDir source, out, cache;
    const QStringList speech{QStringLiteral("--voice"),        QStringLiteral("speech"),
                             QStringLiteral("--htsvoice"),     voice,
                             QStringLiteral("--speech-cache"), cache.path()};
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
    QVERIFY(!run.err.contains(QStringLiteral("KZ1D0201001")));
    QVERIFY(!QFileInfo::exists(out.filePath(QStringLiteral("data/KAZEOneData.dat"))));

    // A course dictionary entry fixes the reading; the accents come from the synthesiser.
    writeFile(source.filePath(QStringLiteral("speech/userdict.csv")),
              "# test entry\n角,1345,1345,3000,名詞,一般,*,*,*,*,角,カド,カド,1/2,C3\n");
    run = build(source.path(), out.path(), speech);
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.out.contains(QStringLiteral("3 readings checked")), qPrintable(run.out));
    const auto found = accents(out.path(), QStringLiteral("Hoshi第2课"));
    QCOMPARE(found.value(QStringLiteral("KZ1D0201001")), std::optional<int>(1));
    QCOMPARE(found.value(QStringLiteral("KZ1D0201002")), std::optional<int>(2));
    QCOMPARE(found.value(QStringLiteral("KZ1D0201003")), std::optional<int>(1));
}

void tst_CourseBuilder::brokenSource_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // "file:line: message" without the folder

    QTest::newRow("missing column") << "words/03.tsv" << QByteArray("code\tgroup\thanzi\tkana\troma\tpos\n")
                                    << "words/03.tsv:1: missing column 'meaning'";
    QTest::newRow("lesson outside 1..20")
        << "texts/21.tsv" << TextHeader << "texts/21.tsv:1: lesson 21 is outside";
    QTest::newRow("malformed code") << "words/03.tsv"
                                    << WordHeader + "KZ1D03011\t单词1\t本\tほん\thon\t名\t书\n"
                                    << "words/03.tsv:2: malformed sound code 'KZ1D03011'";
    QTest::newRow("word code as text code")
        << "texts/03.tsv" << TextHeader + "KZ1D0301001\t前文\t本です。\tほんです。\t是书。\n"
        << "texts/03.tsv:2: malformed sound code";
    QTest::newRow("duplicate code") << "words/03.tsv"
                                    << WordHeader
                                           + "KZ1D0301001\t单词1\t本\tほん\thon\t名\t书\n\n# "
                                             "again\nKZ1D0301001\t单词1\t本\tほん\thon\t名\t书\n"
                                    << "words/03.tsv:5: duplicate sound code 'KZ1D0301001'";
    QTest::newRow("duplicate across lessons")
        << "texts/03.tsv" << TextHeader + "KZ1K0201001\t前文\t本です。\tほんです。\t是书。\n"
        << "texts/03.tsv:2: sound code 'KZ1K0201001' names lesson 02, but the file is lesson 3";
    QTest::newRow("lesson digits") << "words/03.tsv"
                                   << WordHeader + "KZ1D0401001\t单词1\t本\tほん\thon\t名\t书\n"
                                   << "words/03.tsv:2: sound code 'KZ1D0401001' names lesson 04";
    QTest::newRow("group in a bare lesson")
        << "words/05.tsv" << WordHeader + "KZ1D0501001\t单词1\t一\tいち\tichi\t数\t一\n"
        << "words/05.tsv:2: lesson 5 has one word group";
    QTest::newRow("bare group in a grouped lesson")
        << "words/03.tsv" << WordHeader + "KZ1D0301001\t\t本\tほん\thon\t名\t书\n"
        << "words/03.tsv:2: group '' is not allowed in lesson 3";
    QTest::newRow("group digits") << "words/03.tsv"
                                  << WordHeader + "KZ1D0302001\t单词1\t本\tほん\thon\t名\t书\n"
                                  << "words/03.tsv:2: sound code 'KZ1D0302001' must have 01";
    QTest::newRow("texts in lesson 1")
        << "texts/01.tsv" << TextHeader + "KZ1K0101001\t前文\t本です。\tほんです。\t是书。\n"
        << "texts/01.tsv:2: part '前文' is not allowed in lesson 1";
    QTest::newRow("reading text before lesson 6")
        << "texts/05.tsv" << TextHeader + "KZ1K0503001\t读解文\t本です。\tほんです。\t是书。\n"
        << "texts/05.tsv:2: part '读解文' is not allowed in lesson 5";
    QTest::newRow("missing document")
        << "notes/grammar/tree.tsv"
        << QByteArray("key\tparent\ttitle\tdocument\n1\t\t语法\t\n2\t1\t第1课\tnone.html\n")
        << "notes/grammar/tree.tsv:3: missing document 'none.html'";
    QTest::newRow("unknown parent") << "notes/grammar/tree.tsv"
                                    << QByteArray(
                                           "key\tparent\ttitle\tdocument\n1\t\t语法\t\n2\t9\t第1课\t\n")
                                    << "notes/grammar/tree.tsv:3: parent 9 is not a key";
    QTest::newRow("broken picture") << "pictures/05_broken.png" << QByteArray("not a picture")
                                    << "pictures/05_broken.png:1: missing or unreadable picture";
    QTest::newRow("recording without sound") << "recordings/KZ1D0101001.wav" << QByteArray("RIFF....WAVE")
                                             << "words/01.tsv:3: KZ1D0101001: recording";
    QTest::newRow("not in code page 932")
        << "words/03.tsv" << WordHeader + "KZ1D0301001\t单词1\t你们\tほん\thon\t名\t书\n"
        << "words/03.tsv:2: column 'hanzi' does not survive code page 932: character '你'";
    QTest::newRow("wave dash does not round-trip")
        << "texts/03.tsv"
        << TextHeader + "KZ1K0301001\t前文\t九時〜五時です。\tくじから ごじです。\t九点到五点。\n"
        << "texts/03.tsv:2: column 'sentence' does not survive code page 932: character '〜'";
    QTest::newRow("kana group") << "kana/kana.tsv"
                                << QByteArray(
                                       "code\thiragana\tkatakana\troma\tgroup\n001\tあ\tア\ta\tSeiOn\n")
                                << "kana/kana.tsv:2: kana group 'SeiOn'";
}

void tst_CourseBuilder::brokenSource()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);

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

    writeFile(source + QLatin1Char('/') + file, content);
    const Run run = build(source, out);
    QCOMPARE(run.exitCode, 1);
    const QString message = run.err.trimmed().replace(source + QLatin1Char('/'), QString());
    QVERIFY2(message.startsWith(expected), qPrintable(message));
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QCOMPARE(ini.readAll(), before);
    QVERIFY(!QFileInfo::exists(out + QStringLiteral("/.coursebuilder-staging")));
}

QTEST_GUILESS_MAIN(tst_CourseBuilder)
#include "test_coursebuilder.moc"
