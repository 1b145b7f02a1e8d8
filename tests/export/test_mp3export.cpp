// The export writer and its naming rules, against the recordings of the test course.

#include "TestHome.h"
#include "TestMain.h"

#include "audio/AudioFile.h"
#include "content/ContentDatabases.h"
#include "content/ProgramFolder.h"
#include "export/ExportNames.h"
#include "export/ExportSources.h"
#include "export/Mp3ExportJob.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace hoshi;
using namespace hoshi::exporter;

namespace {

// The sample rate the exported file must have. readingsAndPauses compares the file's frequency
// with it.
constexpr double Rate = 44100.0;

// Seconds of sound in a file, as the reader decodes it (-1 when it cannot be read).
double decodedSeconds(const QString &path)
{
    AudioFileReader reader;
    if (!reader.OpenFile(path))
        return -1;
    qint64 frames = 0;
    // Each block holds interleaved samples, so dividing by the channel count gives frames. For
    // example, a stereo block of 2048 samples adds 1024 frames, and 44100 frames at 44100 Hz make
    // 1.0 s. The loop ends at the first empty block.
    for (auto block = reader.ReadFile(); !block.empty(); block = reader.ReadFile())
        frames += qint64(block.size()) / reader.GetArrayChannels();
    return double(frames) / reader.GetArrayFrequency();
}

// Fetches one recording into scratch and measures it, giving -1 when fetchClip fails. The expected
// export length is then built from the same clips the job will use.
double clipSeconds(const QString &code, const QString &scratch)
{
    return fetchClip(code, scratch) ? decodedSeconds(scratch) : -1;
}

} // namespace

// init gives every test a fresh TestHome, a freshly configured content setup and a new temporary
// output folder. cleanup removes them in the reverse order.
class TestMp3Export : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void names_data();
    void names();
    void keptLesson();
    void newFolderNames();
    void readingsAndPauses_data();
    void readingsAndPauses();
    void selection();
    void stopLeavesFinishedFile();
    void unreadableRecordingIsLeftOut();
    void failuresLeaveNoFile();

private:
    Mp3ExportJob::Options options(int speakTimes, int pauseSeconds) const;
    double runToEnd(const QStringList &codes, const Mp3ExportJob::Options &o);

    std::unique_ptr<TestHome> m_home;
    std::unique_ptr<QTemporaryDir> m_out;
};

void TestMp3Export::init()
{
    m_home = std::make_unique<TestHome>();
    ContentDatabases::instance().configure();
    m_out = std::make_unique<QTemporaryDir>();
}

void TestMp3Export::cleanup()
{
    ContentDatabases::instance().closeAll();
    m_out.reset();
    m_home.reset();
}

// The output is named like a lesson's word file in the temporary folder. The silence file is
// picked by pause length, so pauseSeconds 3 gives "MuteData\\3.MP3" through programPath.
// readingsAndPauses checks that the scratch path is gone afterwards.
Mp3ExportJob::Options TestMp3Export::options(int speakTimes, int pauseSeconds) const
{
    Mp3ExportJob::Options o;
    o.outputPath = QDir(m_out->path()).filePath(QStringLiteral("Hoshi第1课_单词.mp3"));
    o.speakTimes = speakTimes;
    o.pauseSeconds = pauseSeconds;
    o.silencePath = programPath(QStringLiteral("MuteData\\%1.MP3").arg(pauseSeconds));
    o.scratchPath = programPath(QStringLiteral("Temp\\C_Temp.MP3"));
    return o;
}

// Returns the decoded length of the result, or -2 if start fails. It returns -3 if the job ends in
// any state other than Finished, or with fewer codes done than given. These negative values can
// never match a positive expected length.
double TestMp3Export::runToEnd(const QStringList &codes, const Mp3ExportJob::Options &o)
{
    Mp3ExportJob job(codes, o, &fetchClip);
    if (!job.start())
        return -2;
    // step returns false once the job has no more work, so this empty loop drives the job to its
    // end on this thread.
    while (job.step()) {
    }
    if (job.state() != Mp3ExportJob::State::Finished || job.codesDone() != codes.size())
        return -3;
    return decodedSeconds(o.outputPath);
}

void TestMp3Export::names_data()
{
    QTest::addColumn<int>("content");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("catalogue");
    QTest::addColumn<QString>("file");
    QTest::newRow("words") << int(Content::Words) << "单词" << int(content::Catalogue::Words)
                           << "/m/Hoshi第3课_单词.mp3";
    QTest::newRow("texts") << int(Content::Texts) << "课文" << int(content::Catalogue::Texts)
                           << "/m/Hoshi第3课_课文.mp3";
}

// A trailing slash on the folder must give the same path as no slash. In percentDone, 0 of 0 gives
// 0 instead of dividing by zero, and 1 of 3 gives 33.
void TestMp3Export::names()
{
    QFETCH(int, content);
    const Content c = Content(content);
    QTEST(contentName(c), "name");
    QTEST(int(lessonCatalogue(c)), "catalogue");
    QTEST(outputFilePath(QStringLiteral("/m"), QStringLiteral("Hoshi第3课"), c), "file");
    QCOMPARE(outputFilePath(QStringLiteral("/m/"), QStringLiteral("Hoshi第3课"), c),
             outputFilePath(QStringLiteral("/m"), QStringLiteral("Hoshi第3课"), c));
    // Only a chosen folder below the root is a place for the file.
    QVERIFY(isUnusableOutputFolder(QString()));
    QVERIFY(isUnusableOutputFolder(QStringLiteral("/")));
    QVERIFY(!isUnusableOutputFolder(m_out->path()));
    QCOMPARE(percentDone(0, 0), 0);
    QCOMPARE(percentDone(1, 3), 33);
    QCOMPARE(percentDone(3, 3), 100);
}

// The result is the row of the kept lesson, or 0 when the lesson is missing or its name is empty.
// -1 comes back only for an empty list.
void TestMp3Export::keptLesson()
{
    const QStringList texts = {"Hoshi第2课", "Hoshi第6课", "Hoshi第8课"};
    QCOMPARE(keptLessonRow(texts, "Hoshi第6课"), 1);
    QCOMPARE(keptLessonRow(texts, "Hoshi第1课"), 0); // not there: the first
    QCOMPARE(keptLessonRow(texts, QString()), 0);
    QCOMPARE(keptLessonRow({}, "Hoshi第6课"), -1);
}

// newFolderName takes the lowest free number. With 1 and 3 taken it gives 2; once an entry named 2
// also exists it gives 4.
void TestMp3Export::newFolderNames()
{
    const QDir dir(m_out->path());
    QCOMPARE(newFolderName(dir.path()), QString("新建文件夹1"));
    QVERIFY(dir.mkdir("新建文件夹1"));
    QVERIFY(dir.mkdir("新建文件夹3"));
    QCOMPARE(newFolderName(dir.path()), QString("新建文件夹2"));
    // A file of that name takes the name too.
    QFile file(dir.filePath("新建文件夹2"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QCOMPARE(newFolderName(dir.path()), QString("新建文件夹4"));
}

void TestMp3Export::readingsAndPauses_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<int>("speakTimes");
    QTest::addColumn<int>("pause");
    // Three words read twice with 3 s pauses: six readings and five pauses.
    QTest::newRow("3 codes x2, 3 s") << QStringList{"KZ1D0101001", "KZ1D0101002", "KZ1D0101003"} << 2 << 3;
    // One reading: no pause at all.
    QTest::newRow("1 code x1") << QStringList{"KZ1D0201001"} << 1 << 5;
    // Sentences of another sound database, the longest pause.
    QTest::newRow("2 texts x3, 5 s") << QStringList{"KZ1K0801001", "KZ1K1502002"} << 3 << 5;
}

void TestMp3Export::readingsAndPauses()
{
    QFETCH(QStringList, codes);
    QFETCH(int, speakTimes);
    QFETCH(int, pause);
    const QString scratch = QDir(m_out->path()).filePath("clip.mp3");
    double expected = 0;
    for (const QString &code : codes) {
        const double clip = clipSeconds(code, scratch);
        // A clip that cannot be fetched measures -1 and fails here, instead of quietly shortening
        // the expected length.
        QVERIFY2(clip > 0.2, qPrintable(code));
        expected += speakTimes * clip;
    }
    // Pauses fall only between readings, so n codes read k times give n·k−1 pauses. For "2 texts
    // x3, 5 s" that is six readings and five pauses, which is 25 s of silence.
    expected += (codes.size() * speakTimes - 1) * pause;
    const Mp3ExportJob::Options o = options(speakTimes, pause);
    const double seconds = runToEnd(codes, o);
    // 0.02 s is 882 frames at 44100 Hz.
    QVERIFY2(qAbs(seconds - expected) < 0.02,
             qPrintable(QString("%1 s, expected %2 s").arg(seconds).arg(expected)));
    // Written at the export's format, and nothing left behind.
    AudioFileReader reader;
    QVERIFY(reader.OpenFile(o.outputPath));
    QCOMPARE(reader.GetArrayFrequency(), int(Rate));
    QCOMPARE(reader.GetArrayChannels(), 2);
    // Hidden files are listed too: only the measuring clip and the finished file may remain, so
    // the partial file must be gone.
    QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList({"clip.mp3", "Hoshi第1课_单词.mp3"}));
    QVERIFY(!QFile::exists(o.scratchPath));
}

void TestMp3Export::selection()
{
    // Every part of a lesson, in table order; the lesson names of both catalogues.
    const QList<ExportItem> texts = exportItems(Content::Texts, "Hoshi第6课");
    QStringList codes;
    for (const ExportItem &item : texts)
        codes << item.code;
    QCOMPARE(codes, QStringList({"KZ1K0601001", "KZ1K0601002", "KZ1K0602001", "KZ1K0602002", "KZ1K0603001",
                                 "KZ1K0603002"}));
    QCOMPARE(texts.first().text, QString("私は駅へ行きます。"));
    const QList<ExportItem> words = exportItems(Content::Words, "Hoshi第2课");
    QCOMPARE(words.size(), 8); // both word groups of lesson 2, none of lesson 20
    QCOMPARE(words.first().text, QString("本"));
    QCOMPARE(lessonNames(Content::Texts).first(), QString("Hoshi第2课"));
    QVERIFY(lessonNames(Content::Words).contains("Hoshi第1课"));
}

// Ten readings with 5 s pauses make the job long. Eight steps still leave it inside the first
// code, and after stop the output holds only the part written so far, between 4 and 9 s.
void TestMp3Export::stopLeavesFinishedFile()
{
    const QStringList codes = {"KZ1D0101001", "KZ1D0101002", "KZ1D0101003"};
    const Mp3ExportJob::Options o = options(10, 5);
    Mp3ExportJob job(codes, o, &fetchClip);
    QVERIFY(job.start());
    // start creates the partial file at once, while outputPath stays untouched until the job ends.
    QVERIFY(QFile::exists(job.partialPath()));
    QVERIFY(!QFile::exists(o.outputPath)); // the name never holds a half-written file
    for (int i = 0; i < 8; ++i)
        QVERIFY(job.step());
    QCOMPARE(job.codesDone(), 0);
    QCOMPARE(job.currentCode(), QString("KZ1D0101001"));
    job.stop();
    QCOMPARE(job.state(), Mp3ExportJob::State::Stopped);
    QVERIFY(!job.step());
    QVERIFY(!QFile::exists(job.partialPath()));
    const double seconds = decodedSeconds(o.outputPath);
    QVERIFY2(seconds > 4 && seconds < 9, qPrintable(QString::number(seconds)));

    // A job that goes away while it runs finishes its file too.
    auto other = options(1, 1);
    other.outputPath = QDir(m_out->path()).filePath("other.mp3");
    {
        // The job is destroyed while it is still running, and the decode after the block checks
        // that its file was finished anyway.
        Mp3ExportJob dropped(codes, other, &fetchClip);
        QVERIFY(dropped.start());
        QVERIFY(dropped.step());
    }
    QVERIFY(decodedSeconds(other.outputPath) > 0.2);
}

// takeNewlySkipped returns only the codes skipped since the last call, so gathering it after every
// step must give the missing code exactly once. The expected first + 2 + last means the skipped
// code adds no reading and no pause of its own.
void TestMp3Export::unreadableRecordingIsLeftOut()
{
    // The middle code has no recording; the missing silence file gives exact silence.
    Mp3ExportJob::Options o = options(1, 2);
    o.silencePath = QDir(m_out->path()).filePath("missing.MP3");
    const QString scratch = QDir(m_out->path()).filePath("clip.mp3");
    const double first = clipSeconds("KZ1D0101001", scratch);
    const double last = clipSeconds("KZ1D0101003", scratch);
    Mp3ExportJob job({"KZ1D0101001", "KZ1D0199001", "KZ1D0101003"}, o, &fetchClip);
    QVERIFY(job.start());
    QStringList told;
    while (job.step())
        told << job.takeNewlySkipped();
    QCOMPARE(job.state(), Mp3ExportJob::State::Finished);
    QCOMPARE(told, QStringList{"KZ1D0199001"});
    QCOMPARE(job.codesDone(), 3);
    QVERIFY(qAbs(decodedSeconds(o.outputPath) - (first + 2 + last)) < 0.1);
}

void TestMp3Export::failuresLeaveNoFile()
{
    // A folder no file can be created in.
    Mp3ExportJob::Options o = options(1, 1);
    o.outputPath = "/proc/Hoshi第1课_单词.mp3";
    Mp3ExportJob uncreatable({"KZ1D0101001"}, o, &fetchClip);
    // /proc refuses new files, so start fails and the job is Failed with CreateFailed. Further
    // steps do nothing.
    QVERIFY(!uncreatable.start());
    QCOMPARE(uncreatable.state(), Mp3ExportJob::State::Failed);
    QCOMPARE(uncreatable.failure(), Mp3ExportJob::Failure::CreateFailed);
    QVERIFY(!uncreatable.step());

    // No recording at all: no file, and an older file of that name stays as it was.
    o = options(2, 1);
    QFile old(o.outputPath);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("older");
    old.close();
    // Neither code has a recording. The job still starts, but it ends with NothingWritten, lists
    // both codes as skipped, removes its partial file and leaves the older file holding "older".
    Mp3ExportJob empty({"KZ1D0199001", "XX"}, o, &fetchClip);
    QVERIFY(empty.start());
    while (empty.step()) {
    }
    QCOMPARE(empty.failure(), Mp3ExportJob::Failure::NothingWritten);
    QCOMPARE(empty.skippedCodes().size(), 2);
    QVERIFY(!QFile::exists(empty.partialPath()));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("older"));
}

HOSHI_TEST_GUILESS_MAIN(TestMp3Export)
#include "test_mp3export.moc"
