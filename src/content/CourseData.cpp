/*
 * Reads course content through the database registry and maps each row into a value type: words
 * and sentences from the WordText database, kana from Voice, note trees and documents from
 * Grammar, and sound clips from whatever database and table schema::clipLocation picks for a sound
 * code. Every query goes through one select helper that builds "select * from" a table with an
 * optional condition and binds at most one parameter, dept1. Enciphered word and sentence fields
 * are deciphered during mapping with the word or text key the registry derives on first use.
 * Opening and query errors reach the caller, except in wordAccent.
 */
#include "content/CourseData.h"

#include "content/ContentDatabases.h"
#include "content/ConvertCode.h"
#include "content/Sql.h"

namespace hoshi::content {

namespace {

std::optional<QString> optionalText(const Statement &s, const QString &column)
{
    // A NULL column gives nullopt, so an empty string stays distinct from a missing value.
    if (s.isNull(column))
        return std::nullopt;
    return s.text(column);
}

// "select * from TABLE where CONDITION" on a database of the registry; `bind` sets :dept1.
template <typename Row>
QList<Row> select(const QString &databaseName, const QString &table, const QString &condition,
                  const std::optional<QString> &dept1, Row (*map)(const Statement &))
{
    // May throw DbError when the database cannot be opened or its keys cannot be derived.
    Database &db = ContentDatabases::instance().database(databaseName);
    QString sql = QStringLiteral("select * from ") + table;
    if (!condition.isEmpty())
        sql += QStringLiteral(" where ") + condition;
    Statement s(db, sql);
    // Conditions that use :dept1 are always paired with a value, and those without one with
    // nullopt.
    if (dept1)
        s.bindText(QStringLiteral("dept1"), *dept1);
    QList<Row> rows;
    // There is no order by, so rows come in whatever order the database returns them.
    while (s.step())
        rows << map(s);
    return rows;
}

QString lessonCondition(LessonMatch match)
{
    // The containing form matches anywhere: lesson "3" gives Lesson like '%3%', which matches "3",
    // "13" and "30".
    return match == LessonMatch::Exact ? QStringLiteral("Lesson=:dept1")
                                       : QStringLiteral("Lesson like '%' || :dept1 || '%'");
}

Word mapWord(const Statement &s)
{
    namespace DC = schema::DanCi;
    // The key is cached by the registry after its first derivation, so asking per row only copies
    // it.
    const QString key = ContentDatabases::instance().wordKey();
    auto japanese = [&](const QString &column) -> std::optional<QString> {
        if (s.isNull(column))
            return std::nullopt;
        return DecodeJapaneseField(s.text(column), key);
    };
    Word w;
    // A NULL HanZi stays nullopt, while a NULL JiaMing becomes an empty string.
    w.hanZi = japanese(DC::HanZi);
    w.jiaMing = japanese(DC::JiaMing).value_or(QString());
    w.roma = s.text(DC::Roma);
    w.ciXing = optionalText(s, DC::CiXing);
    if (!s.isNull(DC::CiYi))
        w.ciYi = DecodeChineseField(s.text(DC::CiYi), key);
    w.lesson = s.text(DC::Lesson);
    w.soundCode = s.text(DC::SoundCode);
    const int accent = s.columnIndex(DC::Accent);
    // A table without an Accent column, or a NULL in it, leaves the accent unset.
    if (accent >= 0 && !s.isNull(accent))
        w.accent = int(s.integer(accent));
    return w;
}

Sentence mapSentence(const Statement &s)
{
    namespace KW = schema::KeWen;
    const QString key = ContentDatabases::instance().textKey();
    // Both sentence fields use the text key: JuZi decoded as code page 932, JuYi as 936.
    return Sentence{DecodeJapaneseField(s.text(KW::JuZi), key), DecodeChineseField(s.text(KW::JuYi), key),
                    s.text(KW::Lesson), s.text(KW::SoundCode)};
}

Kana mapKana(const Statement &s)
{
    namespace V = schema::Voice;
    return Kana{s.text(V::ChaXunBZ), s.text(V::PingJia), s.text(V::PianJia), s.blob(V::FaYin),
                s.blob(V::Sound),    s.text(V::Type),    s.text(V::LuoMa)};
}

Note mapNote(const Statement &s)
{
    namespace N = schema::Notes;
    Note n;
    n.key = int(s.integer(N::Key));
    // A NULL parent leaves it unset, which marks a top-level note.
    if (!s.isNull(N::Parent))
        n.parent = int(s.integer(N::Parent));
    n.title = s.text(N::List);
    return n;
}

QString lessonOnly(const Statement &s)
{
    return s.text(schema::D_Lesson::Lesson);
}

} // namespace

QList<Word> lessonWords(const QString &lesson, LessonMatch match)
{
    return select(dbname::WordText, schema::DanCi::Table, lessonCondition(match), lesson, mapWord);
}

std::optional<Word> word(const QString &soundCode)
{
    const QList<Word> found =
        select(dbname::WordText, schema::DanCi::Table, schema::DanCi::SoundCode + QStringLiteral("=:dept1"),
               soundCode, mapWord);
    // When several rows share the sound code, the first one returned is used.
    return found.isEmpty() ? std::nullopt : std::optional<Word>(found.front());
}

std::optional<int> wordAccent(const QString &soundCode)
{
    namespace DC = schema::DanCi;
    // Display only: a missing data file or column means no mark, never an error.
    try {
        // The unary + turns the captureless lambda into the function pointer that select's
        // parameter needs, so Row can be deduced.
        const QList<std::optional<int>> found = select(
            dbname::WordText, DC::Table, DC::SoundCode + QStringLiteral("=:dept1"), soundCode,
            +[](const Statement &s) -> std::optional<int> {
                const int column = s.columnIndex(DC::Accent);
                if (column < 0 || s.isNull(column))
                    return std::nullopt;
                return int(s.integer(column));
            });
        return found.isEmpty() ? std::nullopt : found.front();
    } catch (const std::exception &) {
        // Any exception derived from std::exception, such as a missing file, counts as no accent.
        return std::nullopt;
    }
}

QString accentMark(std::optional<int> accent)
{
    if (!accent || *accent < 0 || *accent > 20)
        return {};
    // 0 gives the circled zero U+24EA; 1 to 20 give U+2460 onwards, e.g. 3 -> 0x2460 + 2 = U+2462,
    // circled three; values outside 0..20 give no mark.
    return *accent == 0 ? QString(QChar(0x24EA)) : QString(QChar(char16_t(0x2460 + *accent - 1)));
}

QList<Sentence> lessonSentences(const QString &lesson, const QString &part)
{
    // Without a part, every lesson containing the text matches; with one, only the exact name
    // "lesson part" does, e.g. "5" and "A" select Lesson = "5 A".
    if (part.isEmpty())
        return select(dbname::WordText, schema::KeWen::Table, lessonCondition(LessonMatch::Containing),
                      lesson, mapSentence);
    return select(dbname::WordText, schema::KeWen::Table, lessonCondition(LessonMatch::Exact),
                  lesson + QLatin1Char(' ') + part, mapSentence);
}

QString itemText(const QString &soundCode)
{
    const QString condition = QStringLiteral("SoundCode=:dept1");
    // The prefix of the sound code decides whether words or sentences are searched; any other
    // prefix gives an empty text.
    if (soundCode.startsWith(schema::WordSoundPrefix)) {
        const QList<Word> words =
            select(dbname::WordText, schema::DanCi::Table, condition, soundCode, mapWord);
        if (words.isEmpty())
            return {};
        const Word &w = words.first();
        // A word shows its kanji form when it has a non-empty one, otherwise its kana.
        return w.hanZi && !w.hanZi->isEmpty() ? *w.hanZi : w.jiaMing;
    }
    if (soundCode.startsWith(schema::TextSoundPrefix)) {
        const QList<Sentence> sentences =
            select(dbname::WordText, schema::KeWen::Table, condition, soundCode, mapSentence);
        return sentences.isEmpty() ? QString() : sentences.first().juZi;
    }
    return {};
}

QStringList lessonCatalogue(Catalogue catalogue)
{
    const QString &table = catalogue == Catalogue::Words ? schema::D_Lesson::Table : schema::K_Lesson::Table;
    return select<QString>(dbname::WordText, table, {}, std::nullopt, lessonOnly);
}

QList<Kana> kanaList()
{
    return select(dbname::Voice, schema::Voice::Table, {}, std::nullopt, mapKana);
}

std::optional<Kana> kana(const QString &code)
{
    const QList<Kana> rows = select(dbname::Voice, schema::Voice::Table,
                                    schema::Voice::ChaXunBZ + QStringLiteral("=:dept1"), code, mapKana);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QList<Note> notesTree(NotesBook book)
{
    const QString &table =
        book == NotesBook::Pronunciation ? schema::Notes::PronunciationTree : schema::Notes::GrammarTree;
    return select(dbname::Grammar, table, {}, std::nullopt, mapNote);
}

QByteArray noteDocument(NotesBook book, const QString &title)
{
    const QString &table =
        book == NotesBook::Pronunciation ? schema::Notes::PronunciationData : schema::Notes::GrammarData;
    // The explicit template argument fixes Row, so the captureless lambda can convert to the
    // function pointer parameter.
    const QList<QByteArray> docs =
        select<QByteArray>(dbname::Grammar, table, schema::Notes::Title + QStringLiteral("=:dept1"), title,
                           [](const Statement &s) { return s.blob(schema::Notes::Data); });
    return docs.isEmpty() ? QByteArray() : docs.first();
}

std::optional<QByteArray> clip(const QString &soundCode)
{
    const std::optional<schema::ClipLocation> where = schema::clipLocation(soundCode);
    // A sound code with no clip location gives nullopt without opening any database.
    if (!where)
        return std::nullopt;
    const QList<QByteArray> sounds = select<QByteArray>(
        where->databaseName, where->table, schema::ClipTable::SoundCode + QStringLiteral("=:dept1"),
        soundCode, [](const Statement &s) { return s.blob(schema::ClipTable::Sound); });
    if (sounds.isEmpty())
        return std::nullopt;
    return sounds.first();
}

} // namespace hoshi::content
