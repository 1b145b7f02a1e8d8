/*
 * Builds a course output folder from a source folder. The source's TSV tables of words, texts and
 * kana, its notes trees and its pictures are read and checked into a Course before anything is
 * written. Each text field is enciphered with random keys made for this build. Every word,
 * sentence and kana gets one MP3 clip, made on worker threads, and the synthesised readings are
 * then checked. Databases, Content.ini, silence, levelled sounds and help pages are written into a
 * staging folder inside the output and then moved into place. The clips vector holds words, then
 * sentences, then kana, and later steps find items by their index in it.
 */
#include "CourseBuilder.h"

#include "AudioMaker.h"
#include "OpenJTalk.h"
#include "Reading.h"
#include "RemoveTree.h"
#include "SourceChecks.h"
#include "SpeechDictionary.h"
#include "Tsv.h"

#include "content/ContentDatabases.h"
#include "content/ConvertCode.h"
#include "content/CourseSchema.h"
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
#include <QStandardPaths>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <optional>

namespace hoshi::course {

namespace {

using schema::LessonCount;
using schema::lessonName;
// Constant bitrate of every clip encoded here: from a WAV recording, a tone or synthesised speech.
// An MP3 recording is stored as read, not encoded again.
constexpr int ClipKbps = 64;     // recordings: mono speech
// Used only for the five MuteData files, which are made with two channels.
constexpr int SilenceKbps = 128; // MuteData: 44100 Hz stereo, like the export

// Beginner pace. Open JTalk's speed rate mostly lengthens pauses, so the clips are slowed down
// afterwards with the pitch kept: words to WordTempo of the voice's speed, sentences to
// SentenceTempo or slower, so that none is faster than MaxPace morae per second.
constexpr double SentenceRate = 0.9;
// Every word clip is played at this fraction of the voice's speed, whatever its length.
constexpr double WordTempo = 0.75;
constexpr double SentenceTempo = 0.9;
// Upper bound on a sentence clip's morae per second after the tempo change; words are not held to
// it.
constexpr double MaxPace = 6.5;

// One record of words/NN.tsv. The lesson comes from the file name, and file and line are kept so
// that later errors point at the source record.
struct Word
{
    QString file;
    int line = 0;
    int lesson = 0;
    QString code, group, hanzi, kana, roma, pos, meaning;
    QString reading; // what speech synthesis reads when it differs from the kana (optional column)
    QString accent;  // accent type overriding the synthesiser's (optional column)
    QString speak;   // what Open JTalk is given instead of the hanzi (optional column)
};

// One record of texts/NN.tsv. Its reading is what synthesis speaks, and it may be empty only when
// a recording of the code exists.
struct Sentence
{
    QString file;
    int line = 0;
    int lesson = 0;
    QString code, part, sentence, reading, translation;
};

// One record of kana/kana.tsv. Its code is three digits in 001..KanaCount and is unique among the
// kana, but it is checked apart from the sound codes.
struct Kana
{
    QString file;
    int line = 0;
    QString code, hiragana, katakana, roma, group;
    QByteArray rules; // HTML, empty when the kana has no rules document
};

// One record of kana/examples.tsv. Its code must be the code of a kana read before it.
struct Example
{
    QString code, written, kana, meaning;
};

// One row of a notes tree.tsv. The key is unique within its tree, and a parent, when set, must be
// another key of the same tree.
struct Node
{
    int key = 0;
    std::optional<int> parent;
    QString title;
    QByteArray html; // empty for headings
};

// Nodes in file order, which is also the order writeTree inserts them in.
struct NotesTree
{
    QVector<Node> nodes;
};

// Chooses how checkReadings compares a clip and whether speakClip paces it as a sentence.
enum class ItemKind { Word, Sentence, Kana };

// One recording to make: from a recorded file, or synthesised. Open JTalk speaks `written` (the
// written form, so that it finds the accent) and must read it as `speak`; espeak-ng speaks
// `speak`. A kana is given to Open JTalk in katakana and must sound as its romanisation `sound`.
struct Clip
{
    // Looks up the recording, chooses the clip database through clipLocation and names the file of
    // a clip copy.
    QString code;
    QString speak;
    QString written;
    QString sound; // kana: the romanisation
    ItemKind kind = ItemKind::Word;
    QString recording; // path of recordings/CODE.mp3|wav, or empty
    // File and line of the source record, which any error about this clip reports.
    QString file;
    int line = 0;
    // Filled by makeClips: the MP3 file image stored in the databases, whether encoded here or
    // copied from a recording.
    QByteArray mp3;
    // A worker records its failure here instead of throwing, so that the other threads keep going.
    // makeClips reports the first clip in vector order that has an error.
    QString error;
    bool tone = false; // a stand-in tone, not a sound of the item
    QString input;     // the text given to the synthesiser
    // Open JTalk's results
    bool checked = false;
    QString used;   // the reading spoken
    QString spoken; // the phonemes spoken, romanised
    QList<AccentPhrase> phrases;
    // Measured after the tempo change, so it is the pace of the stored clip.
    double pace = 0; // morae per second
};

// How speech is made: Open JTalk with the course dictionary, or the espeak-ng fallback.
struct SpeechEngine
{
    // False for tone builds and for the espeak-ng fallback, and `voice` is unused then.
    bool openJTalk = false;
    OpenJTalkVoice voice;
};

// Everything read from the source before any output is written. `sounds` is filled only while the
// staging folder is written.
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

// 32 characters, each drawn from 33..126 because the upper bound of bounded() is exclusive, so 94
// choices per character.
QString randomKey()
{
    // Printable ASCII without blanks: the keys live in a text file and must not hold a zero byte.
    QString key;
    auto *rng = QRandomGenerator::system();
    for (int i = 0; i < 32; ++i)
        key += QChar(char(rng->bounded(33, 127)));
    return key;
}

// Full paths of the folder's *.tsv files, sorted by name. A missing folder gives an empty list.
QStringList tsvFiles(const QString &dir)
{
    QStringList files = QDir(dir).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    for (QString &f : files)
        f = QDir(dir).filePath(f);
    return files;
}

// Takes the lesson number from the file name. "07.tsv" gives 7, while "7.tsv", "07.TSV" and
// "00.tsv" are refused.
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
    // Captures prefix, lesson, section and running number. For example "KZ1D0703012" splits into
    // KZ1D, 07, 03 and 012.
    static const QRegularExpression shape(QStringLiteral(R"(^(KZ1[DK])(\d\d)(\d\d)(\d{3})$)"));
    const QRegularExpressionMatch m = shape.match(code);
    if (!m.hasMatch() || m.captured(1) != prefix)
        t.fail(r, QStringLiteral(
                      "malformed sound code '%1' (expected %2 + lesson 2 digits + 2 digits + 3 digits)")
                      .arg(code, prefix));
    // Compared as numbers, so "07" matches lesson 7.
    if (m.captured(2).toInt() != lesson)
        t.fail(r, QStringLiteral("sound code '%1' names lesson %2, but the file is lesson %3")
                      .arg(code, m.captured(2))
                      .arg(lesson));
    // An empty sectionDigits skips this check; readWords passes it empty for lessons with one word
    // group.
    if (!sectionDigits.isEmpty() && m.captured(3) != sectionDigits)
        t.fail(r, QStringLiteral("sound code '%1' must have %2 in digits 7-8 for its group or part")
                      .arg(code, sectionDigits));
    // `seen` is the same set for readWords and readTexts, so a word and a sentence can never share
    // a code.
    if (seen.contains(code))
        t.fail(r, QStringLiteral("duplicate sound code '%1'").arg(code));
    seen.insert(code);
}

// Reads every words/NN.tsv in name order. reading, accent and speak are not among the required
// columns, so they may be left out.
void readWords(const QString &source, Course &course, QSet<QString> &codes)
{
    const QStringList columns = {QStringLiteral("code"),   QStringLiteral("group"), QStringLiteral("hanzi"),
                                 QStringLiteral("kana"),   QStringLiteral("roma"),  QStringLiteral("pos"),
                                 QStringLiteral("meaning")};
    for (const QString &path : tsvFiles(QDir(source).filePath(QStringLiteral("words")))) {
        const int lesson = lessonOfFile(path);
        const TsvTable t(path, columns);
        const bool bare = schema::lessonHasOneWordGroup(lesson);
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
                   t.cell(r, QStringLiteral("reading")),
                   t.cell(r, QStringLiteral("accent")),
                   t.cell(r, QStringLiteral("speak"))};
            if (!w.accent.isEmpty()) {
                bool ok = false;
                const int accent = w.accent.toInt(&ok);
                // The accent is measured against the reading when one is given, else against the
                // kana. For a kana of three morae, 0..3 are allowed and "4" or "x" are refused.
                if (!ok || accent < 0 || accent > moraCount(w.reading.isEmpty() ? w.kana : w.reading))
                    t.fail(r, QStringLiteral("accent '%1' must be 0 or the number of a mora of the word")
                                  .arg(w.accent));
            }
            QString digits;
            // In a lesson with one word group, `digits` stays empty, so checkCode does not check
            // the section digits.
            if (bare) {
                if (!w.group.isEmpty())
                    t.fail(r,
                           QStringLiteral("lesson %1 has one word group: the group must be empty, not '%2'")
                               .arg(lesson)
                               .arg(w.group));
            } else {
                // All group names are gathered for the error message, and `digits` is taken from
                // the group whose name matches.
                QStringList names;
                for (const schema::Section &g : schema::wordGroups()) {
                    names << g.name;
                    if (w.group == g.name)
                        digits = g.digits;
                }
                if (digits.isEmpty())
                    t.fail(r, QStringLiteral("group '%1' is not allowed in lesson %2 (%3)")
                                  .arg(w.group)
                                  .arg(lesson)
                                  .arg(names.join(QStringLiteral(" or "))));
            }
            // Checked only after the group, because the code's section digits must equal those of
            // the group.
            checkCode(t, r, w.code, schema::WordSoundPrefix, lesson, digits, codes);
            if (w.kana.isEmpty())
                t.fail(r, QStringLiteral("the word has no kana"));
            course.words.append(w);
        }
    }
}

// Reads every texts/NN.tsv. A part is allowed only from its firstLesson on.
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
            QStringList allowed;
            for (const schema::Section &p : schema::textParts()) {
                allowed << QStringLiteral("%1 from lesson %2").arg(p.name).arg(p.firstLesson);
                // For example, a part whose firstLesson is 5 leaves `digits` empty in lesson 3,
                // and the record is refused with the list of parts and their first lessons.
                if (s.part == p.name && lesson >= p.firstLesson)
                    digits = p.digits;
            }
            if (digits.isEmpty())
                t.fail(r, QStringLiteral("part '%1' is not allowed in lesson %2 (%3)")
                              .arg(s.part)
                              .arg(lesson)
                              .arg(allowed.join(QStringLiteral("; "))));
            checkCode(t, r, s.code, schema::TextSoundPrefix, lesson, digits, codes);
            if (s.sentence.isEmpty())
                t.fail(r, QStringLiteral("the sentence is empty"));
            course.sentences.append(s);
        }
    }
}

// Without kana/kana.tsv the course has no kana and no examples, and the function returns without
// error.
void readKana(const QString &source, Course &course)
{
    const QString dir = QDir(source).filePath(QStringLiteral("kana"));
    const QString kanaPath = QDir(dir).filePath(QStringLiteral("kana.tsv"));
    if (!QFileInfo::exists(kanaPath))
        return;
    const TsvTable t(kanaPath, {QStringLiteral("code"), QStringLiteral("hiragana"),
                                QStringLiteral("katakana"), QStringLiteral("roma"), QStringLiteral("group")});
    static const QRegularExpression codeShape(QStringLiteral(R"(^\d{3}$)"));
    QStringList groups;
    for (const schema::KanaGroup &g : schema::kanaGroups())
        groups << g.name;
    // Local to the kana, so kana codes may repeat digits used in sound codes.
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
        if (!codeShape.match(k.code).hasMatch() || k.code.toInt() < 1 || k.code.toInt() > schema::KanaCount)
            t.fail(r,
                   QStringLiteral("malformed kana code '%1' (001..%2)").arg(k.code).arg(schema::KanaCount));
        if (seen.contains(k.code))
            t.fail(r, QStringLiteral("duplicate kana code '%1'").arg(k.code));
        seen.insert(k.code);
        if (!groups.contains(k.group))
            t.fail(r, QStringLiteral("kana group '%1' is not one of %2")
                          .arg(k.group, groups.join(QStringLiteral(", "))));
        if (k.hiragana.isEmpty())
            t.fail(r, QStringLiteral("the kana has no hiragana"));
        if (k.roma.isEmpty())
            t.fail(r, QStringLiteral("the kana has no romanisation"));
        // A rules document is optional: when it cannot be opened, the kana keeps empty rules.
        QFile rules(QDir(dir).filePath(QStringLiteral("rules/%1.html").arg(k.code)));
        if (rules.open(QIODevice::ReadOnly)) {
            // The size is checked only for a file that opened, before it is read.
            if (rules.size() > MaxSourceFileBytes)
                throw SourceError(rules.fileName(), 1, tooLargeText());
            k.rules = rules.readAll();
        }
        course.kana.append(k);
    }

    // Examples are read only when kana.tsv exists, because each one must name a kana code in
    // `seen`.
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

// Reads dir/tree.tsv into a tree. Without that file the tree is empty. Document paths are resolved
// through folder.confined, relative to `dir`.
NotesTree readNotes(const SourceFolder &folder, const QString &dir)
{
    NotesTree tree;
    const QString path = QDir(dir).filePath(QStringLiteral("tree.tsv"));
    if (!QFileInfo::exists(path))
        return tree;
    const TsvTable t(path, {QStringLiteral("key"), QStringLiteral("parent"), QStringLiteral("title"),
                            QStringLiteral("document")});
    QSet<int> keys;
    QSet<QString> documentTitles;
    // Holds pointers into t.records(), which stay valid because `t` lives until the end of the
    // function.
    QVector<std::pair<const TsvRecord *, int>> parents;
    QVector<TreeLink> links;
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
            // Parents are checked only after all rows are read, because a parent may come later in
            // the file.
            parents.append({&r, *n.parent});
        }
        n.title = t.cell(r, QStringLiteral("title"));
        if (n.title.isEmpty())
            t.fail(r, QStringLiteral("the node has no title"));
        const QString document = t.cell(r, QStringLiteral("document"));
        if (!document.isEmpty()) {
            QFile f(folder.confined(dir, document, path, r.line));
            if (!f.open(QIODevice::ReadOnly))
                t.fail(r, QStringLiteral("missing document '%1'").arg(document));
            if (f.size() > MaxSourceFileBytes)
                t.fail(r, QStringLiteral("document '%1': %2").arg(document, tooLargeText()));
            n.html = f.readAll();
            // Only nodes with a document must have distinct titles, because writeTree stores
            // documents by title. Headings may share titles.
            if (documentTitles.contains(n.title))
                t.fail(r, QStringLiteral("duplicate document title '%1'").arg(n.title));
            documentTitles.insert(n.title);
        }
        tree.nodes.append(n);
        // Every node, root or not, goes to checkNoCycles with its source line.
        links.append({n.key, n.parent, r.line});
    }
    for (const auto &[record, parent] : parents)
        if (!keys.contains(parent))
            t.fail(*record, QStringLiteral("parent %1 is not a key of the tree").arg(parent));
    checkNoCycles(path, links);
    return tree;
}

// Each PNG is fully decoded to prove that it is readable, but only its path is kept. The Resource
// database reads the file again.
void readPictures(const QString &source, Course &course)
{
    const QDir dir(QDir(source).filePath(QStringLiteral("pictures")));
    for (const QString &name : dir.entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).size() > MaxSourceFileBytes)
            throw SourceError(path, 1, tooLargeText());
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
    // An empty text gives a null QVariant, which is stored as NULL and never enciphered.
    if (text.isEmpty())
        return QVariant();
    const std::optional<QString> hex =
        japanese ? EncodeJapaneseField(text, key) : EncodeChineseField(text, key);
    // The text is decoded back with the same key, so only text that round-trips exactly reaches
    // the database.
    const QString back =
        hex ? (japanese ? DecodeJapaneseField(*hex, key) : DecodeChineseField(*hex, key)) : QString();
    if (!hex || back != text) {
        // Looks for the first character that does not survive the code page on its own. When every
        // character survives alone, the message names none.
        QString bad;
        for (QChar c : text) {
            // Code page 932 for Japanese columns, 936 for the others.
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
    // Keyed by completeBaseName, so "X.take.wav" is filed under "X.take".
    QHash<QString, QString> files;
    const QDir dir(QDir(source).filePath(QStringLiteral("recordings")));
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.mp3"), QStringLiteral("*.wav"),
                                                  QStringLiteral("*.MP3"), QStringLiteral("*.WAV")},
                                                 QDir::Files, QDir::Name)) {
        const QString code = fi.completeBaseName();
        // An MP3 always replaces what is there, while a WAV is taken only when nothing is. With
        // KZ1D0101001.wav and KZ1D0101001.MP3, the MP3 path is kept whatever the listing order.
        if (!files.contains(code) || fi.suffix().compare(QLatin1String("mp3"), Qt::CaseInsensitive) == 0)
            files.insert(code, fi.absoluteFilePath());
    }
    return files;
}

// Speaks a clip with Open JTalk and brings it to the beginner pace.
void speakClip(Clip &c, const SpeechEngine &engine, const QString &scratch)
{
    // Sentences ask Open JTalk for SentenceRate, and words for the voice's normal rate 1.0.
    const bool sentence = c.kind == ItemKind::Sentence;
    c.input = c.written;
    SpokenClip spoken = speakWithOpenJTalk(engine.voice, c.written, sentence ? SentenceRate : 1.0, scratch);
    // Morae are counted in the course's kana reading, not in what Open JTalk spoke.
    const int morae = moraCount(c.speak);
    // Frames divided by rate gives the clip's length in seconds, so this is morae per second.
    auto paceOf = [&](const Pcm &pcm) { return morae * double(pcm.rate) / double(pcm.frames()); };
    // A sentence of 26 morae spoken in 3 s has pace 8.67. Since 6.5 / 8.67 = 0.75 is below 0.9,
    // the tempo is 0.75, which makes the clip 4 s long at 6.5 morae/s. A slow sentence keeps 0.9.
    const double tempo = sentence ? std::min(SentenceTempo, MaxPace / paceOf(spoken.pcm)) : WordTempo;
    Pcm pcm = changeTempo(spoken.pcm, tempo);
    // Levelled after the tempo change, so the stored clip has the common loudness.
    levelSpeech(pcm);
    c.checked = true;
    c.used = spoken.trace.reading;
    c.spoken = romanisedPhonemes(spoken.trace.phonemes);
    c.phrases = spoken.trace.phrases;
    c.pace = paceOf(pcm);
    // The scratch base is this worker's own, so workers never share a temporary file.
    c.mp3 = encodeMp3(pcm, ClipKbps, scratch + QStringLiteral(".mp3"));
}

// Makes the MP3 of every clip on `jobs` threads. Each thread takes the next free index from a
// shared atomic counter, so each clip is written by exactly one thread and the vector is never
// resized meanwhile.
void makeClips(QVector<Clip> &clips, Voice voice, const SpeechEngine &engine, int jobs,
               const QString &scratch)
{
    std::atomic<int> next{0};
    auto work = [&](int worker) {
        // next++ returns the old value atomically, so two workers never get the same index. A
        // worker stops at the first index past the end.
        for (int i = next++; i < clips.size(); i = next++) {
            Clip &c = clips[i];
            // Scratch base "wN" per worker, so that parallel encodes do not overwrite each other's
            // files.
            const QString tmp = QDir(scratch).filePath(QStringLiteral("w%1").arg(worker));
            try {
                if (!c.recording.isEmpty() && QFileInfo(c.recording).size() > MaxSourceFileBytes) {
                    c.error = QStringLiteral("recording %1: %2").arg(c.recording, tooLargeText());
                } else if (!c.recording.isEmpty()) {
                    // An MP3 recording is decoded only to prove that it holds sound, and is then
                    // stored byte for byte. A WAV is decoded and encoded at ClipKbps.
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
                    c.tone = true;
                    c.mp3 = encodeMp3(makeTone(c.code), ClipKbps, tmp + QStringLiteral(".mp3"));
                } else if (engine.openJTalk) {
                    speakClip(c, engine, tmp);
                } else {
                    // The espeak-ng fallback is given the kana reading, not the written form, and
                    // its readings are never checked.
                    c.input = c.speak;
                    c.mp3 = encodeMp3(synthesiseSpeech(c.speak, tmp + QStringLiteral(".wav")), ClipKbps,
                                      tmp + QStringLiteral(".mp3"));
                }
            } catch (const std::exception &e) {
                // A failure of a recording names the file, while other failures keep the message
                // of the exception.
                c.error = c.recording.isEmpty() ? QString::fromUtf8(e.what())
                                                : QStringLiteral("recording %1 without sound (%2)")
                                                      .arg(c.recording, QString::fromUtf8(e.what()));
            }
        }
    };
    // The threads run `work`, which captures clips and the counter by reference. This is why every
    // thread is waited for before this function returns or throws.
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < jobs; ++w) {
        threads.emplace_back(QThread::create(work, w));
        threads.back()->start();
    }
    for (auto &t : threads)
        t->wait();
    // Errors are reported only after all threads finish, for the first failing clip in vector
    // order.
    for (const Clip &c : clips)
        if (!c.error.isEmpty())
            throw SourceError(c.file, c.line, QStringLiteral("%1: %2").arg(c.code, c.error));
}

// Chooses Open JTalk only for speech builds. When the program, the system dictionary or the HTS
// voice is missing, it warns and returns the espeak-ng fallback, naming the first missing one in
// the order checked.
SpeechEngine speechEngine(const BuildOptions &options, const QString &source)
{
    SpeechEngine engine;
    if (options.voice != Voice::Speech)
        return engine;
    const QString voice = options.htsVoice.isEmpty()
                              ? QStringLiteral("/usr/share/hts-voice/nitech-jp-atr503-m001/"
                                               "nitech_jp_atr503_m001.htsvoice")
                              : options.htsVoice;
    QString missing;
    if (QStandardPaths::findExecutable(QStringLiteral("open_jtalk")).isEmpty())
        missing = QStringLiteral("the program open_jtalk (package open-jtalk)");
    else if (!QFileInfo::exists(QDir(options.systemDictionary).filePath(QStringLiteral("sys.dic"))))
        missing = QStringLiteral("the dictionary %1 (package open-jtalk-mecab-naist-jdic)")
                      .arg(options.systemDictionary);
    else if (!QFileInfo(voice).isFile())
        missing = QStringLiteral("the voice %1 (scripts/fetch-voice.sh fetches it)").arg(voice);
    if (!missing.isEmpty()) {
        QTextStream(stderr) << "warning: " << missing
                            << " is missing: the recordings are made with espeak-ng, without pitch accent "
                               "and without checking their readings\n";
        return engine;
    }
    // The compiled course dictionary is kept in this cache folder, which defaults to a folder
    // under the system temporary directory.
    const QString cache = options.speechCache.isEmpty()
                              ? QDir::temp().filePath(QStringLiteral("hoshi-coursebuilder"))
                              : options.speechCache;
    QDir().mkpath(cache);
    // Combines the system dictionary with the source's speech/userdict.csv.
    engine.voice.dictionary = courseDictionary(
        options.systemDictionary, QDir(source).filePath(QStringLiteral("speech/userdict.csv")), cache);
    engine.voice.voice = voice;
    engine.openJTalk = true;
    return engine;
}

// Stops the build when a synthesised reading differs from the course's kana, listing them all.
// A kana is compared by the phonemes spoken with its romanisation: alone it is no particle, so
// は spoken "wa" is a fault.
void checkReadings(const QVector<Clip> &clips)
{
    // The first mismatching clip's line goes first without a location, because the thrown
    // SourceError already carries that clip's file and line. Later ones get "file:line:". With
    // three mismatches, the message has the first, the other two with locations, and "3 item(s)
    // ...".
    QStringList faults;
    const Clip *first = nullptr;
    for (const Clip &c : clips) {
        const bool kana = c.kind == ItemKind::Kana;
        // Words and sentences compare their kana reading with the reading Open JTalk used. Kana
        // compare the romanised phonemes spoken with their romanisation.
        if (!c.checked || (kana ? c.spoken == c.sound : readingsMatch(c.speak, c.used)))
            continue;
        const QString fault =
            kana ? QStringLiteral("%1: '%2' is %3, synthesised %4").arg(c.code, c.written, c.sound, c.spoken)
                 : QStringLiteral("%1: '%2' is read %3, synthesised %4")
                       .arg(c.code, c.written, c.speak, c.used);
        if (!first)
            first = &c;
        else
            faults << QStringLiteral("%1:%2: %3").arg(c.file).arg(c.line).arg(fault);
        if (first == &c)
            faults.prepend(fault);
    }
    if (!first)
        return;
    // faults.size() is taken before this line is appended, so it is the number of mismatches.
    faults << QStringLiteral(
                  "%1 item(s) are synthesised with another reading than their kana; add entries to "
                  "speech/userdict.csv")
                  .arg(faults.size());
    throw SourceError(first->file, first->line, faults.join(QLatin1Char('\n')));
}

// Stops the build when two kana of different sounds share a recording: the same sound file, or
// the same text given to the synthesiser. Kana of one romanisation (じ/ぢ, ず/づ, お/を) may share.
// Stand-in tones are no sound of their kana and are left out.
void checkKanaRecordingsDistinct(const QVector<Clip> &clips)
{
    // One map by MP3 bytes and one by synthesiser input. A later kana colliding with an earlier
    // one of another romanisation is reported at the later kana's line.
    QHash<QByteArray, const Clip *> byAudio;
    QHash<QString, const Clip *> byInput;
    auto check = [](const Clip &c, const Clip *other, const QString &what) {
        if (other && other->sound != c.sound)
            throw SourceError(
                c.file, c.line,
                QStringLiteral("%1: %2 (%3) %4 %5 %6 (%7) on line %8; kana of different sounds "
                               "need recordings of their own")
                    .arg(c.code, c.speak, c.sound, what, other->code, other->speak, other->sound)
                    .arg(other->line));
    };
    for (const Clip &c : clips) {
        if (c.kind != ItemKind::Kana || c.tone)
            continue;
        // `input` stays empty for recorded clips, so a recorded kana is compared only by its
        // bytes.
        if (!c.input.isEmpty()) {
            check(c, byInput.value(c.input),
                  QStringLiteral("is synthesised from the same text '%1' as").arg(c.input));
            byInput.insert(c.input, &c);
        }
        check(c, byAudio.value(c.mp3), QStringLiteral("has the same recording as"));
        byAudio.insert(c.mp3, &c);
    }
}

// The speaker's name before "：" of a conversation line is not spoken.
QString spokenSentence(const QString &sentence)
{
    // Removes a leading name of 1 to 12 characters, none of them ：, 。 or 、, followed by a
    // full-width colon. "田中：おはよう。" is spoken as "おはよう。", while a line whose first ： comes later
    // keeps everything.
    static const QRegularExpression speaker(QStringLiteral("^[^：。、]{1,12}："));
    return QString(sentence).remove(speaker);
}

Database createDb(const QString &path, const QByteArray &password)
{
    // Any earlier file is deleted, so each database starts empty. The Voice database is opened
    // with an empty password.
    QFile::remove(path);
    Database db(path, Database::Mode::ReadWriteCreate, password, QFileInfo(path).fileName());
    // Staging files: a failed build is thrown away whole, so no journal syncs are needed.
    db.exec(QStringLiteral("pragma synchronous=off; pragma journal_mode=memory"));
    return db;
}

// "insert into TABLE (c1, ...) values (:c1, ...)" over every column of a schema table; the
// parameters are named like the columns.
Statement insertInto(Database &db, const QString &table)
{
    QStringList names, params;
    for (const schema::Column &c : schema::tableDef(table).columns) {
        names << c.name;
        params << QLatin1Char(':') + c.name;
    }
    return Statement(db,
                     QStringLiteral("insert into %1 (%2) values (%3)")
                         .arg(table, names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
}

// Every node goes to the tree table, with NULL as parent for roots. Only nodes with HTML also get
// a row in the data table, keyed by their title.
void writeTree(Database &db, const QString &treeTable, const QString &dataTable, const NotesTree &tree)
{
    namespace N = schema::Notes;
    db.exec(schema::createTableSql(treeTable));
    db.exec(schema::createTableSql(dataTable));
    Statement node = insertInto(db, treeTable);
    Statement doc = insertInto(db, dataTable);
    for (const Node &n : tree.nodes) {
        node.bindInt(N::Key, n.key);
        node.bind(N::Parent, n.parent ? QVariant(*n.parent) : QVariant());
        node.bindText(N::List, n.title);
        node.run();
        // Resetting after each run lets the one prepared statement be reused for the next row.
        node.reset();
        if (!n.html.isEmpty()) {
            doc.bindText(N::Title, n.title);
            doc.bindBlob(N::Data, n.html);
            doc.run();
            doc.reset();
        }
    }
}

// Recreates the folder structure of `from` under `to` and copies each file, throwing at the first
// copy that fails.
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
    // Help in `out` is removed only when the staging folder has one, so a build without help
    // leaves an existing Help in place.
    const QString help = QDir(out).filePath(QStringLiteral("Help"));
    if (QFileInfo::exists(QDir(staging).filePath(QStringLiteral("Help"))))
        removeTree(help);
    QDirIterator it(staging, QDir::Files, QDirIterator::Subdirectories);
    QStringList files;
    while (it.hasNext())
        files << it.next();
    // Content.ini last: it holds the password of the databases moved before it.
    std::stable_partition(files.begin(), files.end(),
                          [](const QString &f) { return !f.endsWith(QLatin1String("Content.ini")); });
    // QFile::rename does not overwrite, so each target is deleted first. The staging folder is
    // inside `out`, so these are renames within one file system.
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

// For example, 12345 ms shows as "12.3 s". The reading and pace part is added only when some
// reading was checked.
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
               .arg(double(milliseconds) / 1000.0, 0, 'f', 1)
           + (readingsChecked
                  ? QStringLiteral("; %1 readings checked, sentence pace median %2, max %3 morae/s")
                        .arg(readingsChecked)
                        .arg(paceMedian, 0, 'f', 1)
                        .arg(paceMax, 0, 'f', 1)
                  : QString());
}

BuildSummary buildCourse(const BuildOptions &options)
{
    QElapsedTimer timer;
    timer.start();
    // Absolute paths, because later steps build paths with QDir(...).filePath from these.
    const QString source = QDir(options.source).absolutePath();
    const QString out = QDir(options.out).absolutePath();
    if (!QFileInfo(source).isDir())
        throw std::runtime_error(
            QStringLiteral("course source folder %1 not found").arg(source).toUtf8().toStdString());

    // Read and check the whole source first; nothing outside the source folder is read.
    const SourceFolder folder(source);
    folder.checkLinks();
    Course course;
    QSet<QString> codes;
    // `codes` is shared by words and texts. Only the word count is required to be non-zero.
    readWords(source, course, codes);
    checkNotEmpty(source, int(course.words.size()));
    readTexts(source, course, codes);
    readKana(source, course);
    course.pronunciation = readNotes(folder, QDir(source).filePath(QStringLiteral("notes/pronunciation")));
    course.grammar = readNotes(folder, QDir(source).filePath(QStringLiteral("notes/grammar")));
    readPictures(source, course);

    // Keys of this build.
    const QString password = randomKey(), wordKey = randomKey(), textKey = randomKey();

    // Enciphered rows, checked to decode back to the source text.
    struct DanCiRow
    {
        // QVariant, so that empty cells become NULL and filled ones keep their enciphered text.
        QVariant hanzi, jiaming, roma, cixing, ciyi, accent;
        QString lesson, code;
    };
    struct KeWenRow
    {
        QVariant juzi, juyi;
        QString lesson, code;
    };
    // danci[i] and clips[i] belong to the same word, because word clips are appended first and in
    // the same order. The accent loop relies on this.
    QVector<DanCiRow> danci;
    QVector<KeWenRow> kewen;
    QVector<Clip> clips;
    const QHash<QString, QString> recorded = recordedFiles(source);
    QSet<QString> usedRecordings;
    // Queues one clip. A code with a recording is marked as used, and a code with neither
    // recording nor reading stops the build at its source line.
    auto clipFor = [&](ItemKind kind, const QString &code, const QString &speak, const QString &written,
                       const QString &file, int line) {
        Clip c;
        c.kind = kind;
        c.code = code;
        c.speak = speak;
        c.written = written;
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
    // Romanisation and part of speech are stored as plain text, or NULL when empty.
    auto opt = [](const QString &s) { return s.isEmpty() ? QVariant() : QVariant(s); };
    for (const Word &w : course.words) {
        DanCiRow row;
        row.hanzi = encipher(w.hanzi, wordKey, true, w.file, w.line, QStringLiteral("hanzi"));
        row.jiaming = encipher(w.kana, wordKey, true, w.file, w.line, QStringLiteral("kana"));
        row.roma = opt(w.roma);
        row.cixing = opt(w.pos);
        row.ciyi = encipher(w.meaning, wordKey, false, w.file, w.line, QStringLiteral("meaning"));
        row.lesson = schema::lessonField(w.lesson, w.group);
        row.code = w.code;
        danci.append(row);
        // Speaks the reading column, else the kana. Open JTalk is given the speak column, else the
        // hanzi, else the kana.
        clipFor(ItemKind::Word, w.code, w.reading.isEmpty() ? w.kana : w.reading,
                !w.speak.isEmpty()   ? w.speak
                : !w.hanzi.isEmpty() ? w.hanzi
                                     : w.kana,
                w.file, w.line);
    }
    for (const Sentence &s : course.sentences) {
        KeWenRow row;
        row.juzi = encipher(s.sentence, textKey, true, s.file, s.line, QStringLiteral("sentence"));
        row.juyi = encipher(s.translation, textKey, false, s.file, s.line, QStringLiteral("translation"));
        row.lesson = schema::lessonField(s.lesson, s.part);
        row.code = s.code;
        kewen.append(row);
        // A sentence's reading must be filled unless it has a recording. The speaker's name is
        // taken off the text given to Open JTalk.
        clipFor(ItemKind::Sentence, s.code, s.reading, spokenSentence(s.sentence), s.file, s.line);
    }
    // Clips before this index are words, then sentences, and they alone go to the clip databases.
    // From it on, clips are the kana in course.kana order.
    const int itemClips = int(clips.size());
    // A kana alone is spoken from its katakana: Open JTalk takes a lone は, へ or を for the particle.
    for (const Kana &k : course.kana) {
        // Each kana speaks its hiragana, is given to Open JTalk in katakana, and must sound as its
        // romanisation.
        clipFor(ItemKind::Kana, k.code, k.hiragana, katakanaOf(k.hiragana), k.file, k.line);
        clips.back().sound = k.roma;
    }
    // A recording whose name matches no sound or kana code only causes a warning.
    for (auto it = recorded.constBegin(); it != recorded.constEnd(); ++it)
        if (!usedRecordings.contains(it.key()))
            qWarning("recording %s matches no sound or kana code; ignored", qPrintable(it.value()));

    // Staging folder inside the output folder, so that the final moves are renames.
    QDir().mkpath(out);
    const QString staging = QDir(out).filePath(QStringLiteral(".coursebuilder-staging"));
    // Left over by an interrupted build: removed, and a link there is removed as a link.
    if (!removeTree(staging))
        throw std::runtime_error(QStringLiteral("cannot remove %1").arg(staging).toUtf8().toStdString());
    // The destructor removes the staging folder on every exit, including exceptions thrown later.
    // After moveIntoPlace it removes only what is left behind.
    struct Cleanup
    {
        QString dir;
        ~Cleanup() { removeTree(dir); }
    } cleanup{staging};
    const QString data = QDir(staging).filePath(QStringLiteral("data"));
    const QString scratch = QDir(staging).filePath(QStringLiteral("scratch"));
    QDir().mkpath(data);
    QDir().mkpath(scratch);

    const SpeechEngine engine = speechEngine(options, source);
    // Defaults to the ideal thread count clamped to 2..4, so 8 cores give 4 workers and 1 core
    // gives 2.
    int jobs = options.jobs > 0 ? options.jobs : qBound(2, QThread::idealThreadCount(), 4);
    makeClips(clips, options.voice, engine, jobs, scratch);
    // Copies are written before the reading checks, so the clips of a failed build can still be
    // heard. A copy that cannot be opened is skipped without notice.
    if (!options.clipCopies.isEmpty()) {
        QDir().mkpath(options.clipCopies);
        for (const Clip &c : clips) {
            QFile f(QDir(options.clipCopies).filePath(c.code + QStringLiteral(".mp3")));
            if (f.open(QIODevice::WriteOnly))
                f.write(c.mp3);
        }
    }
    checkReadings(clips);
    checkKanaRecordingsDistinct(clips);
    // Accent types: the source's, else the synthesiser's when the word is one accent phrase.
    for (int i = 0; i < course.words.size(); ++i) {
        const Word &w = course.words[i];
        if (!w.accent.isEmpty())
            danci[i].accent = w.accent.toInt();
        else if (clips[i].phrases.size() == 1)
            danci[i].accent = clips[i].phrases.front().accent;
    }

    // Latin-1 loses nothing, because randomKey uses only ASCII.
    const QByteArray pw = password.toLatin1();
    auto dataFile = [&](const QString &databaseName) {
        return QDir(data).filePath(schema::dataFileName(databaseName));
    };
    {
        Database db = createDb(dataFile(dbname::WordText), pw);
        Transaction tx(db);
        for (const QString &table :
             {schema::D_Lesson::Table, schema::K_Lesson::Table, schema::DanCi::Table, schema::KeWen::Table})
            db.exec(schema::createTableSql(table));
        // Indexes on the lesson columns of the word and sentence tables.
        db.exec(QStringLiteral("create index DanCi_Lesson on %1 (%2);"
                               "create index KeWen_Lesson on %3 (%4);")
                    .arg(schema::DanCi::Table, schema::DanCi::Lesson, schema::KeWen::Table,
                         schema::KeWen::Lesson));
        QSet<int> wordLessons, textLessons;
        for (const Word &w : course.words)
            wordLessons.insert(w.lesson);
        for (const Sentence &s : course.sentences)
            textLessons.insert(s.lesson);
        Statement d = insertInto(db, schema::D_Lesson::Table);
        Statement k = insertInto(db, schema::K_Lesson::Table);
        // Lessons are listed in ascending order, and only those with at least one word (D_Lesson)
        // or sentence (K_Lesson).
        for (int lesson = 1; lesson <= LessonCount; ++lesson) {
            if (wordLessons.contains(lesson)) {
                d.bindText(schema::D_Lesson::Lesson, lessonName(lesson));
                d.run();
                d.reset();
            }
            if (textLessons.contains(lesson)) {
                k.bindText(schema::K_Lesson::Lesson, lessonName(lesson));
                k.run();
                k.reset();
            }
        }
        namespace DC = schema::DanCi;
        Statement w = insertInto(db, DC::Table);
        for (const DanCiRow &r : danci) {
            w.bind(DC::HanZi, r.hanzi);
            w.bind(DC::JiaMing, r.jiaming);
            w.bind(DC::Roma, r.roma);
            w.bind(DC::CiXing, r.cixing);
            w.bind(DC::CiYi, r.ciyi);
            w.bindText(DC::Lesson, r.lesson);
            w.bindText(DC::SoundCode, r.code);
            w.bind(DC::Accent, r.accent);
            w.run();
            w.reset();
        }
        namespace KW = schema::KeWen;
        Statement t = insertInto(db, KW::Table);
        for (const KeWenRow &r : kewen) {
            t.bind(KW::JuZi, r.juzi);
            t.bind(KW::JuYi, r.juyi);
            t.bindText(KW::Lesson, r.lesson);
            t.bindText(KW::SoundCode, r.code);
            t.run();
            t.reset();
        }
        tx.commit();
    }

    // Clip databases: each recording goes where the program looks it up.
    for (const schema::ClipRoute &route : schema::clipRoutes()) {
        const QString &table = route.location.table;
        const QString file = dataFile(route.location.databaseName);
        if (QFileInfo::exists(file))
            continue; // a database of several routes is written once
        Database db = createDb(file, pw);
        Transaction tx(db);
        db.exec(schema::createTableSql(table));
        Statement ins = insertInto(db, table);
        for (int i = 0; i < itemClips; ++i) {
            // A code without a clip location, or with another one, is skipped for this route.
            const std::optional<schema::ClipLocation> where = schema::clipLocation(clips[i].code);
            if (!where || where->databaseName != route.location.databaseName || where->table != table)
                continue;
            ins.bindText(schema::ClipTable::SoundCode, clips[i].code);
            ins.bindBlob(schema::ClipTable::Sound, clips[i].mp3);
            ins.run();
            ins.reset();
        }
        tx.commit();
    }

    {
        Database db = createDb(dataFile(dbname::Voice), {});
        Transaction tx(db);
        db.exec(schema::createTableSql(schema::Voice::Table));
        db.exec(schema::createTableSql(schema::Word::Table));
        namespace V = schema::Voice;
        Statement v = insertInto(db, V::Table);
        // clips[itemClips + i] is kana i's clip, because kana clips were appended in course.kana
        // order.
        for (int i = 0; i < course.kana.size(); ++i) {
            const Kana &k = course.kana[i];
            v.bindText(V::ChaXunBZ, k.code);
            v.bindText(V::PingJia, k.hiragana);
            v.bindText(V::PianJia, k.katakana);
            // NULL when the kana has no rules document.
            v.bind(V::FaYin, k.rules.isEmpty() ? QVariant() : QVariant(k.rules));
            v.bindBlob(V::Sound, clips[itemClips + i].mp3);
            v.bindText(V::Type, k.group);
            v.bindText(V::LuoMa, k.roma);
            v.run();
            v.reset();
        }
        namespace W = schema::Word;
        Statement x = insertInto(db, W::Table);
        for (const Example &e : course.examples) {
            x.bindText(W::ChaXunBZ, e.code);
            x.bindText(W::Japanese_HanZhi, e.written);
            x.bindText(W::Japanese_JiaMing, e.kana);
            x.bindText(W::Chinese, e.meaning);
            x.run();
            x.reset();
        }
        tx.commit();
    }

    {
        // One database holds both notes trees, each in its own tree table and data table.
        Database db = createDb(dataFile(dbname::Grammar), pw);
        Transaction tx(db);
        writeTree(db, schema::Notes::PronunciationTree, schema::Notes::PronunciationData,
                  course.pronunciation);
        writeTree(db, schema::Notes::GrammarTree, schema::Notes::GrammarData, course.grammar);
        tx.commit();
    }

    {
        Database db = createDb(dataFile(dbname::Resource), pw);
        Transaction tx(db);
        db.exec(schema::createTableSql(schema::ICO::Table));
        Statement ins = insertInto(db, schema::ICO::Table);
        // Pictures get IDs 1, 2, ... in file-name order.
        for (int i = 0; i < course.pictures.size(); ++i) {
            QFile f(course.pictures[i]);
            if (!f.open(QIODevice::ReadOnly))
                throw SourceError(course.pictures[i], 1, QStringLiteral("missing picture"));
            ins.bindInt(schema::ICO::ID, i + 1);
            ins.bindBlob(schema::ICO::Picture, f.readAll());
            ins.run();
            ins.reset();
        }
        tx.commit();
    }

    {
        // The stored ciphertexts (64 hex digits each) and the key strings they are deciphered with.
        const QString passwordKey = randomKey(), wordKeyKey = randomKey(), textKeyKey = randomKey();
        auto cipher = [](const QString &plain, const QString &key) {
            // toLatin1 loses nothing, because both the keys and the secrets are printable ASCII.
            return QString::fromLatin1(EncryptToHexString(plain.toLatin1(), key.toLatin1()));
        };
        QFile ini(QDir(data).filePath(QStringLiteral("Content.ini")));
        if (!ini.open(QIODevice::WriteOnly | QIODevice::Text))
            throw std::runtime_error("cannot write Content.ini");
        const QString text =
            QStringLiteral("[Content]\nPasswordCipher=%1\nPasswordKey=%2\nWordKeyCipher=%3\n"
                           "WordKeyKey=%4\nTextKeyCipher=%5\nTextKeyKey=%6\n"
                           "WordKeyCheck=%7\nTextKeyCheck=%8\n")
                .arg(cipher(password, passwordKey), passwordKey, cipher(wordKey, wordKeyKey), wordKeyKey,
                     cipher(textKey, textKeyKey), textKeyKey, keyCheckValue(wordKey), keyCheckValue(textKey));
        ini.write(text.toLatin1());
    }

    // Silence for the export, sounds and help pages.
    QDir().mkpath(QDir(staging).filePath(QStringLiteral("MuteData")));
    // Silent MP3s of 1 to 5 seconds, named 1.MP3 to 5.MP3. One scratch path is reused, because
    // each encode finishes before the next starts.
    for (int s = 1; s <= 5; ++s) {
        QFile f(QDir(staging).filePath(QStringLiteral("MuteData/%1.MP3").arg(s)));
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write MuteData");
        f.write(
            encodeMp3(makeSilence(s, 2), SilenceKbps, QDir(scratch).filePath(QStringLiteral("mute.mp3"))));
    }
    const QDir sounds(QDir(source).filePath(QStringLiteral("sounds")));
    // Feedback and game sounds are levelled like the recordings, so that all sound alike loud.
    for (const QString &name : sounds.entryList({QStringLiteral("*.wav")}, QDir::Files, QDir::Name)) {
        Pcm pcm = readSoundFile(sounds.filePath(name));
        levelSpeech(pcm);
        writeWav(pcm, QDir(staging).filePath(name));
        course.sounds << name;
    }
    const QString help = QDir(source).filePath(QStringLiteral("help"));
    if (QFileInfo(help).isDir())
        copyTreeInto(help, QDir(staging).filePath(QStringLiteral("Help")));
    // Scratch files are removed here so that moveIntoPlace does not carry them into `out`.
    removeTree(scratch);

    moveIntoPlace(staging, out);
    // An empty Temp folder is created in the output after the move.
    QDir().mkpath(QDir(out).filePath(QStringLiteral("Temp")));

    BuildSummary summary;
    // Counts distinct lessons that have words or sentences.
    QSet<int> lessons;
    for (const Word &w : course.words)
        lessons.insert(w.lesson);
    for (const Sentence &s : course.sentences)
        lessons.insert(s.lesson);
    summary.lessons = int(lessons.size());
    summary.words = int(course.words.size());
    summary.sentences = int(course.sentences.size());
    summary.kana = int(course.kana.size());
    // Counts kana clips as well as word and sentence clips.
    summary.clips = int(clips.size());
    for (const NotesTree *t : {&course.pronunciation, &course.grammar})
        for (const Node &n : t->nodes)
            summary.documents += n.html.isEmpty() ? 0 : 1;
    summary.pictures = int(course.pictures.size());
    std::vector<double> paces;
    for (const Clip &c : clips) {
        summary.readingsChecked += c.checked ? 1 : 0;
        if (c.checked && c.kind == ItemKind::Sentence)
            paces.push_back(c.pace);
    }
    if (!paces.empty()) {
        std::sort(paces.begin(), paces.end());
        // Takes the upper middle value for an even count: the paces 5.0, 5.5, 6.0 and 6.4 give
        // 6.0.
        summary.paceMedian = paces[paces.size() / 2];
        summary.paceMax = paces.back();
    }
    summary.milliseconds = timer.elapsed();
    return summary;
}

} // namespace hoshi::course
