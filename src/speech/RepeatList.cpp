/*
 * Turns a lesson's words or sentences into the repeat-after tool's working list. repeatOrder
 * yields the row numbers, shuffled if asked. fillWordTextTemp recreates WordTextTemp and copies
 * the rows in that order inside one transaction. currentTexts reads the cursor's current row back
 * into the three display texts through wordTexts, and navigationAt derives the previous and next
 * button states from the cursor position. Absent or empty fields are stored as SQL NULL, so
 * currentTexts can tell a missing written form or meaning apart.
 */
#include "speech/RepeatList.h"

#include "content/CourseSchema.h"
#include "content/Sql.h"
#include "content/TableCursor.h"
#include "content/WorkingTable.h"

#include <QRandomGenerator>

namespace hoshi::speech {

namespace {

// Shown as the meaning when a word has none, and as the meaning of an empty word table.
const QString Nothing = QStringLiteral("无");

// An absent optional becomes a null QVariant, so the column is stored as NULL; a present but empty
// string stays an empty string.
QVariant optionalValue(const std::optional<QString> &text)
{
    return text ? QVariant(*text) : QVariant();
}

// Empty text is stored as NULL, unlike optionalValue, which keeps an empty string as text.
QVariant textOrNull(const QString &text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// VARCHAR gives the columns text affinity, so a meaning like "10" stays text.
void recreate(Database &db, const QString &columns)
{
    // Dropping the table first makes every rebuild start from an empty table; `columns` must end
    // with a comma and a newline, since Lesson and SoundCode follow it.
    db.exec(QStringLiteral("Drop table if exists WordTextTemp;\n"
                           "Create table WordTextTemp(\n"
                           "  ID INTEGER PRIMARY KEY AUTOINCREMENT,\n")
            + columns
            + QStringLiteral("  Lesson VARCHAR(50),\n"
                             "  SoundCode VARCHAR(50)\n"
                             "  );"));
}

// Inserts the rows in `order` (1-based numbers; others are skipped) in one transaction.
template <typename Row, typename Insert>
void fill(Database &db, const QList<Row> &rows, const QStringList &order, Insert insert)
{
    Transaction tx(db);
    for (const QString &number : order) {
        // Numbers are 1-based, so a non-numeric entry converts to 0, gives −1 and is skipped, as
        // is any number past the row count; order {"3","1"} over three rows inserts the rows at 2
        // and then 0.
        const int index = number.toInt() - 1;
        if (index >= 0 && index < rows.size())
            insert(rows.at(index));
    }
    // The commit comes once, after all inserts, so a whole rebuild is a single transaction; an
    // insert that throws leaves it unreached.
    tx.commit();
}

// Treats an empty string like an absent one, unlike optionalValue.
bool present(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

QStringList repeatOrder(int n, bool randomOrder, const DrawIndex &draw)
{
    QStringList numbers;
    for (int i = 1; i <= n; ++i)
        numbers << QString::number(i);
    // With one item or none there is nothing to shuffle, and the ascending list is returned as is.
    if (!randomOrder || n < 2)
        return numbers;
    // A supplied draw replaces the global generator, so the resulting order can be fixed.
    const DrawIndex pick =
        draw ? draw : DrawIndex([](int bound) { return int(QRandomGenerator::global()->bounded(bound)); });
    QStringList order;
    while (!numbers.isEmpty()) {
        const int r = pick(n); // drawn over the full count, not over the numbers left
        // A draw at or past the count left is discarded and drawn again, so the loop ends only
        // once every number is taken; n = 3 with draws 2, 2, 0, 0 takes "3", skips the second 2
        // (two left), then takes "1" and "2", giving 3, 1, 2.
        if (r >= 0 && r < numbers.size())
            order << numbers.takeAt(r);
    }
    return order;
}

void fillWordTextTemp(Database &db, const QList<content::Word> &words, const QStringList &order)
{
    recreate(db, QStringLiteral("  JapaneseFull VARCHAR(200),\n"
                                "  HanZi VARCHAR(300),\n"
                                "  JiaMing VARCHAR(300),\n"
                                "  Roma VARCHAR(200),\n"
                                "  CiXing VARCHAR(10),\n"
                                "  CiYi VARCHAR(200),\n"));
    content::WorkingWordInsert insert(db, WordTextTempTable);
    fill(db, words, order, [&insert](const content::Word &w) {
        // JapaneseFull gets the written form when there is one, else the kana; HanZi, CiXing and
        // CiYi stay NULL when absent, and empty Roma, Lesson and SoundCode become NULL too.
        insert.insert({w.hanZi ? *w.hanZi : w.jiaMing, optionalValue(w.hanZi), w.jiaMing, textOrNull(w.roma),
                       optionalValue(w.ciXing), optionalValue(w.ciYi), textOrNull(w.lesson),
                       textOrNull(w.soundCode)});
    });
}

void fillWordTextTemp(Database &db, const QList<content::Sentence> &sentences, const QStringList &order)
{
    // Sentences take their columns from the shared schema helper rather than from recreate.
    content::createSentenceTable(db, WordTextTempTable);
    content::WorkingSentenceInsert insert(db, WordTextTempTable);
    fill(db, sentences, order, [&insert](const content::Sentence &s) {
        insert.insert({s.juZi, s.juYi, textOrNull(s.lesson), textOrNull(s.soundCode)});
    });
}

ItemTexts wordTexts(const content::Word &word)
{
    ItemTexts texts;
    // hanZi "水" with jiaMing "みず" gives "水 (みず)"; a missing or empty hanZi leaves "みず" alone.
    texts.japanese = present(word.hanZi)
                         ? *word.hanZi + QStringLiteral(" (") + word.jiaMing + QLatin1Char(')')
                         : word.jiaMing;
    texts.roman = word.roma;
    // The part of speech only appears together with a meaning: "[名] water" with both, the meaning
    // alone without a part of speech, and "无" whenever the meaning is missing, even if a part of
    // speech exists.
    if (!present(word.ciYi))
        texts.chinese = Nothing;
    else if (!present(word.ciXing))
        texts.chinese = *word.ciYi;
    else
        texts.chinese = QLatin1Char('[') + *word.ciXing + QStringLiteral("] ") + *word.ciYi;
    return texts;
}

ItemTexts currentTexts(const TableCursor &table, LearnContent content)
{
    if (content == LearnContent::Sentences) {
        // An empty sentence table gives three empty texts, unlike the word branch, which shows
        // "无"; sentences never have a romanisation.
        if (table.isEmpty())
            return {};
        return {table.text(schema::TextTemp::JuZi), {}, table.text(schema::TextTemp::JuYi)};
    }
    if (table.isEmpty())
        return {{}, {}, Nothing};
    // NULL columns become nullopt, so wordTexts applies the same absent-field rules as for a word
    // read from the course.
    auto optional = [&table](const QString &field) -> std::optional<QString> {
        if (table.isNull(field))
            return std::nullopt;
        return table.text(field);
    };
    content::Word word;
    word.hanZi = optional(schema::WordTemp::HanZi);
    word.jiaMing = table.text(schema::WordTemp::JiaMing);
    word.roma = table.text(schema::WordTemp::Roma);
    word.ciXing = optional(schema::WordTemp::CiXing);
    word.ciYi = optional(schema::WordTemp::CiYi);
    return wordTexts(word);
}

Navigation navigationAt(int recNo, int count)
{
    // With no rows or no current record, both buttons are disabled.
    if (count <= 0 || recNo <= 0)
        return {};
    // This is checked before recNo >= count, so a single-row list (1 of 1) still enables next.
    if (recNo == 1)
        return {false, true};
    // The last record, and any number beyond the count, disables next.
    if (recNo >= count)
        return {true, false};
    return {true, true};
}

} // namespace hoshi::speech
