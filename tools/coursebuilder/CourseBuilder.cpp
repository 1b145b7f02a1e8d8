#include "CourseBuilder.h"

#include "AudioMaker.h"
#include "Tsv.h"

#include "content/ConvertCode.h"
#include "content/DESCrypt.h"
#include "content/Sql.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace hoshi::course {

namespace {

constexpr int LessonCount = 20;
constexpr int ClipKbps = 64;     // recordings: mono speech
constexpr int SilenceKbps = 128; // MuteData: 44100 Hz stereo, like the export

QString lessonName(int lesson)
{
    return QStringLiteral("Hoshi第%1课").arg(lesson);
}

struct Word
{
    QString file;
    int line = 0;
    int lesson = 0;
    QString code, group, hanzi, kana, roma, pos, meaning;
    QString reading; // what speech synthesis reads when it differs from the kana (optional column)
};

struct Sentence
{
    QString file;
    int line = 0;
    int lesson = 0;
    QString code, part, sentence, reading, translation;
};

struct Kana
{
    QString file;
    int line = 0;
    QString code, hiragana, katakana, roma, group;
    QByteArray rules; // HTML, empty when the kana has no rules document
};

struct Example
{
    QString code, written, kana, meaning;
};

struct Node
{
    int key = 0;
    std::optional<int> parent;
    QString title;
    QByteArray html; // empty for headings
};

struct NotesTree
{
    QVector<Node> nodes;
};

// One recording to make: from a recorded file, or synthesised from `speak`.
struct Clip
{
    QString code;
    QString speak;
    QString recording; // path of recordings/CODE.mp3|wav, or empty
    QString file;
    int line = 0;
    QByteArray mp3;
    QString error;
};

struct Course
{
    QVector<Word> words;
    QVector<Sentence> sentences;
    QVector<Kana> kana;
    QVector<Example> examples;
    NotesTree pronunciation, grammar;
    QStringList pictures;
    QStringList sounds;
};

QString randomKey()
{
    // Printable ASCII without blanks: the keys live in a text file and must not hold a zero byte.
    QString key;
    auto *rng = QRandomGenerator::system();
    for (int i = 0; i < 32; ++i)
        key += QChar(char(rng->bounded(33, 127)));
    return key;
}

QStringList tsvFiles(const QString &dir)
{
    QStringList files = QDir(dir).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (QString &f : files)
        f = QDir(dir).filePath(f);
    return files;
}

int lessonOfFile(const QString &path)
{
    static const QRegularExpression name(QStringLiteral(R"(^(\d\d)\.tsv$)"));
    const QRegularExpressionMatch m = name.match(QFileInfo(path).fileName());
    if (!m.hasMatch())
        throw SourceError(path, 1, QStringLiteral("file name must be NN.tsv (two-digit lesson number)"));
    const int lesson = m.captured(1).toInt();
    if (lesson < 1 || lesson > LessonCount)
        throw SourceError(path, 1, QStringLiteral("lesson %1 is outside 1..%2").arg(lesson).arg(LessonCount));
    return lesson;
}

// Checks a sound code: prefix, two-digit lesson equal to the file's lesson, two digits of the
// group or part, three-digit running number; unique in the whole course.
void checkCode(const TsvTable &t, const TsvRecord &r, const QString &code, const QString &prefix, int lesson,
               const QString &sectionDigits, QSet<QString> &seen)
{
    static const QRegularExpression shape(QStringLiteral(R"(^(KZ1[DK])(\d\d)(\d\d)(\d{3})$)"));
    const QRegularExpressionMatch m = shape.match(code);
    if (!m.hasMatch() || m.captured(1) != prefix)
        t.fail(r, QStringLiteral(
                      "malformed sound code '%1' (expected %2 + lesson 2 digits + 2 digits + 3 digits)")
                      .arg(code, prefix));
    if (m.captured(2).toInt() != lesson)
        t.fail(r, QStringLiteral("sound code '%1' names lesson %2, but the file is lesson %3")
                      .arg(code, m.captured(2))
                      .arg(lesson));
    if (!sectionDigits.isEmpty() && m.captured(3) != sectionDigits)
        t.fail(r, QStringLiteral("sound code '%1' must have %2 in digits 7-8 for its group or part")
                      .arg(code, sectionDigits));
    if (seen.contains(code))
        t.fail(r, QStringLiteral("duplicate sound code '%1'").arg(code));
    seen.insert(code);
}

void readWords(const QString &source, Course &course, QSet<QString> &codes)
{
    const QStringList columns = {QStringLiteral("code"),   QStringLiteral("group"), QStringLiteral("hanzi"),
                                 QStringLiteral("kana"),   QStringLiteral("roma"),  QStringLiteral("pos"),
                                 QStringLiteral("meaning")};
    for (const QString &path : tsvFiles(QDir(source).filePath(QStringLiteral("words")))) {
        const int lesson = lessonOfFile(path);
        const TsvTable t(path, columns);
        const bool bare = lesson == 1 || lesson == 5;
        for (const TsvRecord &r : t.records()) {
            Word w{path,
                   r.line,
                   lesson,
                   t.cell(r, QStringLiteral("code")),
                   t.cell(r, QStringLiteral("group")),
                   t.cell(r, QStringLiteral("hanzi")),
                   t.cell(r, QStringLiteral("kana")),
                   t.cell(r, QStringLiteral("roma")),
                   t.cell(r, QStringLiteral("pos")),
                   t.cell(r, QStringLiteral("meaning")),
                   t.cell(r, QStringLiteral("reading"))};
            QString digits;
            if (bare) {
                if (!w.group.isEmpty())
                    t.fail(r,
                           QStringLiteral("lesson %1 has one word group: the group must be empty, not '%2'")
                               .arg(lesson)
                               .arg(w.group));
            } else if (w.group == QStringLiteral("单词1")) {
                digits = QStringLiteral("01");
            } else if (w.group == QStringLiteral("单词2")) {
                digits = QStringLiteral("02");
            } else {
                t.fail(r, QStringLiteral("group '%1' is not allowed in lesson %2 (单词1 or 单词2)")
                              .arg(w.group)
                              .arg(lesson));
            }
            checkCode(t, r, w.code, QStringLiteral("KZ1D"), lesson, digits, codes);
            if (w.kana.isEmpty())
                t.fail(r, QStringLiteral("the word has no kana"));
            course.words.append(w);
        }
    }
}

void readTexts(const QString &source, Course &course, QSet<QString> &codes)
{
    const QStringList columns = {QStringLiteral("code"), QStringLiteral("part"), QStringLiteral("sentence"),
                                 QStringLiteral("reading"), QStringLiteral("translation")};
    for (const QString &path : tsvFiles(QDir(source).filePath(QStringLiteral("texts")))) {
        const int lesson = lessonOfFile(path);
        const TsvTable t(path, columns);
        for (const TsvRecord &r : t.records()) {
            Sentence s{path,
                       r.line,
                       lesson,
                       t.cell(r, QStringLiteral("code")),
                       t.cell(r, QStringLiteral("part")),
                       t.cell(r, QStringLiteral("sentence")),
                       t.cell(r, QStringLiteral("reading")),
                       t.cell(r, QStringLiteral("translation"))};
            QString digits;
            if (s.part == QStringLiteral("前文") && lesson >= 2)
                digits = QStringLiteral("01");
            else if (s.part == QStringLiteral("会话") && lesson >= 2)
                digits = QStringLiteral("02");
            else if (s.part == QStringLiteral("读解文") && lesson >= 6)
                digits = QStringLiteral("03");
            else
                t.fail(r, QStringLiteral("part '%1' is not allowed in lesson %2 (前文, 会话 from lesson 2; "
                                         "读解文 from lesson 6)")
                              .arg(s.part)
                              .arg(lesson));
            checkCode(t, r, s.code, QStringLiteral("KZ1K"), lesson, digits, codes);
            if (s.sentence.isEmpty())
                t.fail(r, QStringLiteral("the sentence is empty"));
            course.sentences.append(s);
        }
    }
}

void readKana(const QString &source, Course &course)
{
    const QString dir = QDir(source).filePath(QStringLiteral("kana"));
    const QString kanaPath = QDir(dir).filePath(QStringLiteral("kana.tsv"));
    if (!QFileInfo::exists(kanaPath))
        return;
    const TsvTable t(kanaPath, {QStringLiteral("code"), QStringLiteral("hiragana"),
                                QStringLiteral("katakana"), QStringLiteral("roma"), QStringLiteral("group")});
    static const QRegularExpression codeShape(QStringLiteral(R"(^\d{3}$)"));
    static const QSet<QString> groups = {QStringLiteral("QingYing"), QStringLiteral("ZhuoYing"),
                                         QStringLiteral("AoYing")};
    QSet<QString> seen;
    for (const TsvRecord &r : t.records()) {
        Kana k{kanaPath,
               r.line,
               t.cell(r, QStringLiteral("code")),
               t.cell(r, QStringLiteral("hiragana")),
               t.cell(r, QStringLiteral("katakana")),
               t.cell(r, QStringLiteral("roma")),
               t.cell(r, QStringLiteral("group")),
               {}};
        if (!codeShape.match(k.code).hasMatch() || k.code.toInt() < 1 || k.code.toInt() > 104)
            t.fail(r, QStringLiteral("malformed kana code '%1' (001..104)").arg(k.code));
        if (seen.contains(k.code))
            t.fail(r, QStringLiteral("duplicate kana code '%1'").arg(k.code));
        seen.insert(k.code);
        if (!groups.contains(k.group))
            t.fail(r, QStringLiteral("kana group '%1' is not QingYing, ZhuoYing or AoYing").arg(k.group));
        if (k.hiragana.isEmpty())
            t.fail(r, QStringLiteral("the kana has no hiragana"));
        QFile rules(QDir(dir).filePath(QStringLiteral("rules/%1.html").arg(k.code)));
        if (rules.open(QIODevice::ReadOnly))
            k.rules = rules.readAll();
        course.kana.append(k);
    }

    const QString examplesPath = QDir(dir).filePath(QStringLiteral("examples.tsv"));
    if (!QFileInfo::exists(examplesPath))
        return;
    const TsvTable e(examplesPath, {QStringLiteral("code"), QStringLiteral("written"), QStringLiteral("kana"),
                                    QStringLiteral("meaning")});
    for (const TsvRecord &r : e.records()) {
        Example x{e.cell(r, QStringLiteral("code")), e.cell(r, QStringLiteral("written")),
                  e.cell(r, QStringLiteral("kana")), e.cell(r, QStringLiteral("meaning"))};
        if (!seen.contains(x.code))
            e.fail(r, QStringLiteral("example for unknown kana code '%1'").arg(x.code));
        course.examples.append(x);
    }
}

NotesTree readNotes(const QString &dir)
{
    NotesTree tree;
    const QString path = QDir(dir).filePath(QStringLiteral("tree.tsv"));
    if (!QFileInfo::exists(path))
        return tree;
    const TsvTable t(path, {QStringLiteral("key"), QStringLiteral("parent"), QStringLiteral("title"),
                            QStringLiteral("document")});
    QSet<int> keys;
    QSet<QString> documentTitles;
    QVector<std::pair<const TsvRecord *, int>> parents;
    for (const TsvRecord &r : t.records()) {
        Node n;
        bool ok = false;
        n.key = t.cell(r, QStringLiteral("key")).toInt(&ok);
        if (!ok)
            t.fail(r, QStringLiteral("key '%1' is not an integer").arg(t.cell(r, QStringLiteral("key"))));
        if (keys.contains(n.key))
            t.fail(r, QStringLiteral("duplicate key %1").arg(n.key));
        keys.insert(n.key);
        const QString parent = t.cell(r, QStringLiteral("parent"));
        if (!parent.isEmpty()) {
            n.parent = parent.toInt(&ok);
            if (!ok)
                t.fail(r, QStringLiteral("parent '%1' is not an integer").arg(parent));
            parents.append({&r, *n.parent});
        }
        n.title = t.cell(r, QStringLiteral("title"));
        if (n.title.isEmpty())
            t.fail(r, QStringLiteral("the node has no title"));
        const QString document = t.cell(r, QStringLiteral("document"));
        if (!document.isEmpty()) {
            QFile f(QDir(dir).filePath(document));
            if (!f.open(QIODevice::ReadOnly))
                t.fail(r, QStringLiteral("missing document '%1'").arg(document));
            n.html = f.readAll();
            if (documentTitles.contains(n.title))
                t.fail(r, QStringLiteral("duplicate document title '%1'").arg(n.title));
            documentTitles.insert(n.title);
        }
        tree.nodes.append(n);
    }
    for (const auto &[record, parent] : parents)
        if (!keys.contains(parent))
            t.fail(*record, QStringLiteral("parent %1 is not a key of the tree").arg(parent));
    return tree;
}

void readPictures(const QString &source, Course &course)
{
    const QDir dir(QDir(source).filePath(QStringLiteral("pictures")));
    for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        QImage image;
        if (!image.load(path, "PNG"))
            throw SourceError(path, 1, QStringLiteral("missing or unreadable picture"));
        course.pictures.append(path);
    }
}

// Enciphers a text and checks that it decodes back unchanged.
QVariant encipher(const QString &text, const QString &key, bool japanese, const QString &file, int line,
                  const QString &column)
{
    if (text.isEmpty())
        return QVariant();
    const std::optional<QString> hex =
        japanese ? EncodeJapaneseField(text, key) : EncodeChineseField(text, key);
    const QString back =
        hex ? (japanese ? DecodeJapaneseField(*hex, key) : DecodeChineseField(*hex, key)) : QString();
    if (!hex || back != text) {
        QString bad;
        for (QChar c : text) {
            const std::optional<QByteArray> b = UnicodeToCodePage(QString(c), japanese ? 932 : 936);
            if (!b || CodePageToUnicode(*b, japanese ? 932 : 936) != QString(c)) {
                bad = QString(c);
                break;
            }
        }
        throw SourceError(file, line,
                          QStringLiteral("column '%1' does not survive code page %2%3")
                              .arg(column)
                              .arg(japanese ? 932 : 936)
                              .arg(bad.isEmpty() ? QString()
                                                 : QStringLiteral(": character '%1' (U+%2)")
                                                       .arg(bad)
                                                       .arg(QString::number(bad.at(0).unicode(), 16)
                                                                .toUpper()
                                                                .rightJustified(4, QLatin1Char('0')))));
    }
    return *hex;
}

// Finds recordings/CODE.mp3 (preferred) or CODE.wav.
QHash<QString, QString> recordedFiles(const QString &source)
{
    QHash<QString, QString> files;
    const QDir dir(QDir(source).filePath(QStringLiteral("recordings")));
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.mp3"), QStringLiteral("*.wav"),
                                                  QStringLiteral("*.MP3"), QStringLiteral("*.WAV")},
                                                 QDir::Files, QDir::Name)) {
        const QString code = fi.completeBaseName();
        if (!files.contains(code) || fi.suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0)
            files.insert(code, fi.absoluteFilePath());
    }
    return files;
}

void makeClips(QVector<Clip> &clips, Voice voice, int jobs, const QString &scratch)
{
    std::atomic<int> next{0};
    auto work = [&](int worker) {
        for (int i = next++; i < clips.size(); i = next++) {
            Clip &c = clips[i];
            const QString tmp = QDir(scratch).filePath(QStringLiteral("w%1").arg(worker));
            try {
                if (!c.recording.isEmpty()) {
                    if (c.recording.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
                        const Pcm check = readSoundFile(c.recording);
                        if (check.samples.empty())
                            throw std::runtime_error("no sound");
                        QFile f(c.recording);
                        if (!f.open(QIODevice::ReadOnly))
                            throw std::runtime_error("cannot read");
                        c.mp3 = f.readAll();
                    } else {
                        const Pcm pcm = readSoundFile(c.recording);
                        if (pcm.samples.empty())
                            throw std::runtime_error("no sound");
                        c.mp3 = encodeMp3(pcm, ClipKbps, tmp + QStringLiteral(".mp3"));
                    }
                } else if (voice == Voice::Tone) {
                    c.mp3 = encodeMp3(makeTone(c.code), ClipKbps, tmp + QStringLiteral(".mp3"));
                } else {
                    c.mp3 = encodeMp3(synthesiseSpeech(c.speak, tmp + QStringLiteral(".wav")), ClipKbps,
                                      tmp + QStringLiteral(".mp3"));
                }
            } catch (const std::exception &e) {
                c.error = c.recording.isEmpty() ? QString::fromUtf8(e.what())
                                                : QStringLiteral("recording %1 without sound (%2)")
                                                      .arg(c.recording, QString::fromUtf8(e.what()));
            }
        }
    };
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < jobs; ++w) {
        threads.emplace_back(QThread::create(work, w));
        threads.back()->start();
    }
    for (auto &t : threads)
        t->wait();
    for (const Clip &c : clips)
        if (!c.error.isEmpty())
            throw SourceError(c.file, c.line, QStringLiteral("%1: %2").arg(c.code, c.error));
}

Database createDb(const QString &path, const QByteArray &password)
{
    QFile::remove(path);
    Database db(path, Database::Mode::ReadWriteCreate, password, QFileInfo(path).fileName());
    // Staging files: a failed build is thrown away whole, so no journal syncs are needed.
    db.exec(QStringLiteral("pragma synchronous=off; pragma journal_mode=memory"));
    return db;
}

void writeTree(Database &db, const QString &treeTable, const QString &dataTable, const NotesTree &tree)
{
    db.exec(QStringLiteral("create table %1 (Key INTEGER, Parent INTEGER, List VARCHAR(200));"
                           "create table %2 (Title VARCHAR(200), Data BLOB);")
                .arg(treeTable, dataTable));
    Statement node(db,
                   QStringLiteral("insert into %1 (Key, Parent, List) values (:k, :p, :l)").arg(treeTable));
    Statement doc(db, QStringLiteral("insert into %1 (Title, Data) values (:t, :d)").arg(dataTable));
    for (const Node &n : tree.nodes) {
        node.bindInt(QStringLiteral("k"), n.key);
        node.bind(QStringLiteral("p"), n.parent ? QVariant(*n.parent) : QVariant());
        node.bindText(QStringLiteral("l"), n.title);
        node.run();
        node.reset();
        if (!n.html.isEmpty()) {
            doc.bindText(QStringLiteral("t"), n.title);
            doc.bindBlob(QStringLiteral("d"), n.html);
            doc.run();
            doc.reset();
        }
    }
}

void copyTreeInto(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(it.filePath()));
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else if (!QFile::copy(it.filePath(), target))
            throw std::runtime_error(
                QStringLiteral("cannot copy %1").arg(it.filePath()).toUtf8().toStdString());
    }
}

// Moves every file of the staging folder to the same place in `out`; Help/ is replaced whole.
void moveIntoPlace(const QString &staging, const QString &out)
{
    const QString help = QDir(out).filePath(QStringLiteral("Help"));
    if (QFileInfo::exists(QDir(staging).filePath(QStringLiteral("Help"))))
        QDir(help).removeRecursively();
    QDirIterator it(staging, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // Content.ini last: it holds the password of the databases moved before it.
    std::stable_partition(files.begin(), files.end(),
                          [](const QString &f) { return !f.endsWith(QLatin1String("Content.ini")); });
    for (const QString &file : files) {
        const QString target = QDir(out).filePath(QDir(staging).relativeFilePath(file));
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::rename(file, target))
            throw std::runtime_error(
                QStringLiteral("cannot move %1 to %2").arg(file, target).toUtf8().toStdString());
    }
}

} // namespace

QString BuildSummary::text() const
{
    return QStringLiteral(
               "course built: %1 lessons, %2 words, %3 sentences, %4 kana, %5 recordings, %6 documents, "
               "%7 pictures in %8 s")
        .arg(lessons)
        .arg(words)
        .arg(sentences)
        .arg(kana)
        .arg(clips)
        .arg(documents)
        .arg(pictures)
        .arg(double(milliseconds) / 1000.0, 0, 'f', 1);
}

BuildSummary buildCourse(const BuildOptions &options)
{
    QElapsedTimer timer;
    timer.start();
    const QString source = QDir(options.source).absolutePath();
    const QString out = QDir(options.out).absolutePath();
    if (!QFileInfo(source).isDir())
        throw std::runtime_error(
            QStringLiteral("course source folder %1 not found").arg(source).toUtf8().toStdString());

    // Read and check the whole source first.
    Course course;
    QSet<QString> codes;
    readWords(source, course, codes);
    readTexts(source, course, codes);
    readKana(source, course);
    course.pronunciation = readNotes(QDir(source).filePath(QStringLiteral("notes/pronunciation")));
    course.grammar = readNotes(QDir(source).filePath(QStringLiteral("notes/grammar")));
    readPictures(source, course);

    // Keys of this build.
    const QString password = randomKey(), wordKey = randomKey(), textKey = randomKey();

    // Enciphered rows, checked to decode back to the source text.
    struct DanCiRow
    {
        QVariant hanzi, jiaming, roma, cixing, ciyi;
        QString lesson, code;
    };
    struct KeWenRow
    {
        QVariant juzi, juyi;
        QString lesson, code;
    };
    QVector<DanCiRow> danci;
    QVector<KeWenRow> kewen;
    QVector<Clip> clips;
    const QHash<QString, QString> recorded = recordedFiles(source);
    QSet<QString> usedRecordings;
    auto clipFor = [&](const QString &code, const QString &speak, const QString &file, int line) {
        Clip c;
        c.code = code;
        c.speak = speak;
        c.recording = recorded.value(code);
        c.file = file;
        c.line = line;
        if (!c.recording.isEmpty())
            usedRecordings.insert(code);
        else if (speak.isEmpty())
            throw SourceError(file, line,
                              QStringLiteral("%1 has no reading to synthesise and no recording").arg(code));
        clips.append(c);
    };
    auto opt = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    for (const Word &w : course.words) {
        DanCiRow row;
        row.hanzi = encipher(w.hanzi, wordKey, true, w.file, w.line, QStringLiteral("hanzi"));
        row.jiaming = encipher(w.kana, wordKey, true, w.file, w.line, QStringLiteral("kana"));
        row.roma = opt(w.roma);
        row.cixing = opt(w.pos);
        row.ciyi = encipher(w.meaning, wordKey, false, w.file, w.line, QStringLiteral("meaning"));
        row.lesson =
            w.group.isEmpty() ? lessonName(w.lesson) : lessonName(w.lesson) + QLatin1Char(' ') + w.group;
        row.code = w.code;
        danci.append(row);
        clipFor(w.code, w.reading.isEmpty() ? w.kana : w.reading, w.file, w.line);
    }
    for (const Sentence &s : course.sentences) {
        KeWenRow row;
        row.juzi = encipher(s.sentence, textKey, true, s.file, s.line, QStringLiteral("sentence"));
        row.juyi = encipher(s.translation, textKey, false, s.file, s.line, QStringLiteral("translation"));
        row.lesson = lessonName(s.lesson) + QLatin1Char(' ') + s.part;
        row.code = s.code;
        kewen.append(row);
        clipFor(s.code, s.reading, s.file, s.line);
    }
    const int itemClips = int(clips.size());
    for (const Kana &k : course.kana)
        clipFor(k.code, k.hiragana, k.file, k.line);
    for (auto it = recorded.constBegin(); it != recorded.constEnd(); ++it)
        if (!usedRecordings.contains(it.key()))
            qWarning("recording %s matches no sound or kana code; ignored", qPrintable(it.value()));

    // Staging folder inside the output folder, so that the final moves are renames.
    QDir().mkpath(out);
    const QString staging = QDir(out).filePath(QStringLiteral(".coursebuilder-staging"));
    QDir(staging).removeRecursively();
    struct Cleanup
    {
        QString dir;
        ~Cleanup() { QDir(dir).removeRecursively(); }
    } cleanup{staging};
    const QString data = QDir(staging).filePath(QStringLiteral("data"));
    const QString scratch = QDir(staging).filePath(QStringLiteral("scratch"));
    QDir().mkpath(data);
    QDir().mkpath(scratch);

    int jobs = options.jobs > 0 ? options.jobs : qBound(2, QThread::idealThreadCount(), 4);
    makeClips(clips, options.voice, jobs, scratch);

    const QByteArray pw = password.toLatin1();
    {
        Database db = createDb(QDir(data).filePath(QStringLiteral("KAZEOneData.dat")), pw);
        Transaction tx(db);
        db.exec(QStringLiteral(
            "create table D_Lesson (Lesson VARCHAR(50));"
            "create table K_Lesson (Lesson VARCHAR(50));"
            "create table DanCi (HanZi VARCHAR(400), JiaMing VARCHAR(400), Roma VARCHAR(200), CiXing "
            "VARCHAR(10),"
            " CiYi VARCHAR(400), Lesson VARCHAR(50), SoundCode VARCHAR(50));"
            "create table KeWen (JuZi TEXT, JuYi TEXT, Lesson VARCHAR(50), SoundCode VARCHAR(50));"
            "create index DanCi_Lesson on DanCi (Lesson);"
            "create index KeWen_Lesson on KeWen (Lesson);"));
        QSet<int> wordLessons, textLessons;
        for (const Word &w : course.words)
            wordLessons.insert(w.lesson);
        for (const Sentence &s : course.sentences)
            textLessons.insert(s.lesson);
        Statement d(db, QStringLiteral("insert into D_Lesson (Lesson) values (:l)"));
        Statement k(db, QStringLiteral("insert into K_Lesson (Lesson) values (:l)"));
        for (int lesson = 1; lesson <= LessonCount; ++lesson) {
            if (wordLessons.contains(lesson)) {
                d.bindText(QStringLiteral("l"), lessonName(lesson));
                d.run();
                d.reset();
            }
            if (textLessons.contains(lesson)) {
                k.bindText(QStringLiteral("l"), lessonName(lesson));
                k.run();
                k.reset();
            }
        }
        Statement w(
            db, QStringLiteral("insert into DanCi (HanZi, JiaMing, Roma, CiXing, CiYi, Lesson, SoundCode) "
                               "values (:h, :j, :r, :x, :y, :l, :c)"));
        for (const DanCiRow &r : danci) {
            w.bind(QStringLiteral("h"), r.hanzi);
            w.bind(QStringLiteral("j"), r.jiaming);
            w.bind(QStringLiteral("r"), r.roma);
            w.bind(QStringLiteral("x"), r.cixing);
            w.bind(QStringLiteral("y"), r.ciyi);
            w.bindText(QStringLiteral("l"), r.lesson);
            w.bindText(QStringLiteral("c"), r.code);
            w.run();
            w.reset();
        }
        Statement t(
            db, QStringLiteral("insert into KeWen (JuZi, JuYi, Lesson, SoundCode) values (:s, :t, :l, :c)"));
        for (const KeWenRow &r : kewen) {
            t.bind(QStringLiteral("s"), r.juzi);
            t.bind(QStringLiteral("t"), r.juyi);
            t.bindText(QStringLiteral("l"), r.lesson);
            t.bindText(QStringLiteral("c"), r.code);
            t.run();
            t.reset();
        }
        tx.commit();
    }

    // Clip databases: words in one, texts by lesson range in three.
    struct ClipDb
    {
        const char *file;
        const char *table;
        std::function<bool(const QString &)> holds;
    };
    auto lessonOf = [](const QString &code) { return code.mid(4, 2).toInt(); };
    const ClipDb clipDbs[] = {
        {"KAZEOneData01.dat", "Word01", [](const QString &c) { return c.startsWith(QLatin1String("KZ1D")); }},
        {"KAZEOneData02.dat", "Text01",
         [&](const QString &c) { return c.startsWith(QLatin1String("KZ1K")) && lessonOf(c) <= 7; }},
        {"KAZEOneData03.dat", "Text02",
         [&](const QString &c) {
             return c.startsWith(QLatin1String("KZ1K")) && lessonOf(c) >= 8 && lessonOf(c) <= 14;
         }},
        {"KAZEOneData04.dat", "Text03",
         [&](const QString &c) { return c.startsWith(QLatin1String("KZ1K")) && lessonOf(c) >= 15; }},
    };
    for (const ClipDb &cdb : clipDbs) {
        Database db = createDb(QDir(data).filePath(QString::fromLatin1(cdb.file)), pw);
        Transaction tx(db);
        const QString table = QString::fromLatin1(cdb.table);
        db.exec(
            QStringLiteral("create table %1 (SoundCode VARCHAR(50) NOT NULL UNIQUE, Sound BLOB)").arg(table));
        Statement ins(db, QStringLiteral("insert into %1 (SoundCode, Sound) values (:c, :s)").arg(table));
        for (int i = 0; i < itemClips; ++i) {
            if (!cdb.holds(clips[i].code))
                continue;
            ins.bindText(QStringLiteral("c"), clips[i].code);
            ins.bindBlob(QStringLiteral("s"), clips[i].mp3);
            ins.run();
            ins.reset();
        }
        tx.commit();
    }

    {
        Database db = createDb(QDir(data).filePath(QStringLiteral("VoiceDB.dic")), {});
        Transaction tx(db);
        db.exec(QStringLiteral(
            "create table Voice (ChaXunBZ VARCHAR(3), PingJia VARCHAR(10), PianJia VARCHAR(10),"
            " FaYin BLOB, Sound BLOB, Type VARCHAR(10), LuoMa VARCHAR(10));"
            "create table Word (ChaXunBZ VARCHAR(3), Japanese_HanZhi VARCHAR(100),"
            " Japanese_JiaMing VARCHAR(100), Chinese VARCHAR(200));"));
        Statement v(
            db, QStringLiteral("insert into Voice (ChaXunBZ, PingJia, PianJia, FaYin, Sound, Type, LuoMa) "
                               "values (:c, :h, :k, :f, :s, :t, :r)"));
        for (int i = 0; i < course.kana.size(); ++i) {
            const Kana &k = course.kana[i];
            v.bindText(QStringLiteral("c"), k.code);
            v.bindText(QStringLiteral("h"), k.hiragana);
            v.bindText(QStringLiteral("k"), k.katakana);
            v.bind(QStringLiteral("f"), k.rules.isEmpty() ? QVariant() : QVariant(k.rules));
            v.bindBlob(QStringLiteral("s"), clips[itemClips + i].mp3);
            v.bindText(QStringLiteral("t"), k.group);
            v.bindText(QStringLiteral("r"), k.roma);
            v.run();
            v.reset();
        }
        Statement x(db,
                    QStringLiteral("insert into Word (ChaXunBZ, Japanese_HanZhi, Japanese_JiaMing, Chinese) "
                                   "values (:c, :w, :k, :m)"));
        for (const Example &e : course.examples) {
            x.bindText(QStringLiteral("c"), e.code);
            x.bindText(QStringLiteral("w"), e.written);
            x.bindText(QStringLiteral("k"), e.kana);
            x.bindText(QStringLiteral("m"), e.meaning);
            x.run();
            x.reset();
        }
        tx.commit();
    }

    {
        Database db = createDb(QDir(data).filePath(QStringLiteral("GData.dat")), pw);
        Transaction tx(db);
        writeTree(db, QStringLiteral("Introduction_TV"), QStringLiteral("Introduction_Data"),
                  course.pronunciation);
        writeTree(db, QStringLiteral("StarBookCJ_TV"), QStringLiteral("StarBookCJ_Data"), course.grammar);
        tx.commit();
    }

    {
        Database db = createDb(QDir(data).filePath(QStringLiteral("Resource.dat")), pw);
        Transaction tx(db);
        db.exec(QStringLiteral("create table ICO (ID INTEGER, ICO BLOB)"));
        Statement ins(db, QStringLiteral("insert into ICO (ID, ICO) values (:i, :b)"));
        for (int i = 0; i < course.pictures.size(); ++i) {
            QFile f(course.pictures[i]);
            if (!f.open(QIODevice::ReadOnly))
                throw SourceError(course.pictures[i], 1, QStringLiteral("missing picture"));
            ins.bindInt(QStringLiteral("i"), i + 1);
            ins.bindBlob(QStringLiteral("b"), f.readAll());
            ins.run();
            ins.reset();
        }
        tx.commit();
    }

    {
        // The stored ciphertexts (64 hex digits each) and the key strings they are deciphered with.
        const QString passwordKey = randomKey(), wordKeyKey = randomKey(), textKeyKey = randomKey();
        auto cipher = [](const QString &plain, const QString &key) {
            return QString::fromLatin1(EncryptToHexString(plain.toLatin1(), key.toLatin1()));
        };
        QFile ini(QDir(data).filePath(QStringLiteral("Content.ini")));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Text))
            throw std::runtime_error("cannot write Content.ini");
        const QString text = QStringLiteral("[Content]\nPasswordCipher=%1\nPasswordKey=%2\nWordKeyCipher=%3\n"
                                            "WordKeyKey=%4\nTextKeyCipher=%5\nTextKeyKey=%6\n")
                                 .arg(cipher(password, passwordKey), passwordKey, cipher(wordKey, wordKeyKey),
                                      wordKeyKey, cipher(textKey, textKeyKey), textKeyKey);
        ini.write(text.toLatin1());
    }

    // Silence for the export, sounds and help pages.
    QDir().mkpath(QDir(staging).filePath(QStringLiteral("MuteData")));
    for (int s = 1; s <= 5; ++s) {
        QFile f(QDir(staging).filePath(QStringLiteral("MuteData/%1.MP3").arg(s)));
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write MuteData");
        f.write(
            encodeMp3(makeSilence(s, 2), SilenceKbps, QDir(scratch).filePath(QStringLiteral("mute.mp3"))));
    }
    const QDir sounds(QDir(source).filePath(QStringLiteral("sounds")));
    for (const QString &name : sounds.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name)) {
        if (!QFile::copy(sounds.filePath(name), QDir(staging).filePath(name)))
            throw std::runtime_error(QStringLiteral("cannot copy %1").arg(name).toUtf8().toStdString());
        course.sounds << name;
    }
    const QString help = QDir(source).filePath(QStringLiteral("help"));
    if (QFileInfo(help).isDir())
        copyTreeInto(help, QDir(staging).filePath(QStringLiteral("Help")));
    QDir(scratch).removeRecursively();

    moveIntoPlace(staging, out);
    QDir().mkpath(QDir(out).filePath(QStringLiteral("Temp")));

    BuildSummary summary;
    QSet<int> lessons;
    for (const Word &w : course.words)
        lessons.insert(w.lesson);
    for (const Sentence &s : course.sentences)
        lessons.insert(s.lesson);
    summary.lessons = int(lessons.size());
    summary.words = int(course.words.size());
    summary.sentences = int(course.sentences.size());
    summary.kana = int(course.kana.size());
    summary.clips = int(clips.size());
    for (const NotesTree *t : {&course.pronunciation, &course.grammar})
        for (const Node &n : t->nodes)
            summary.documents += n.html.isEmpty() ? 0 : 1;
    summary.pictures = int(course.pictures.size());
    summary.milliseconds = timer.elapsed();
    return summary;
}

} // namespace hoshi::course
