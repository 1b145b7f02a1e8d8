/*
 * Text-lesson helpers for the reader. lessonNumber recognises names of the form "Hoshi第N课", and
 * textParts and allPartsIndex derive the part list and the index of 全部内容 from that number.
 * selectSentences sets a query for one part, every part or no filter. fillWorkingTable copies the
 * open query's rows, decoded, into TextTemp in the memory database. selectSentences and
 * lessonBarText read the part combo's index against allPartsIndex in the same way.
 */
#include "reading/TextLesson.h"

#include "content/CourseSchema.h"
#include "content/Query.h"
#include "content/Sql.h"
#include "content/WorkingTable.h"

namespace hoshi::reading {

namespace {

// 2..20 for "Hoshi第N课" exactly, 0 for any other name.
int lessonNumber(const QString &lesson)
{
    static const QString prefix = QStringLiteral("Hoshi第");
    static const QString suffix = QStringLiteral("课");
    if (!lesson.startsWith(prefix) || !lesson.endsWith(suffix))
        return 0;
    const QString digits = lesson.mid(prefix.size(), lesson.size() - prefix.size() - suffix.size());
    // Empty digits and a leading zero are rejected, so "Hoshi第02课" gives 0.
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('0')))
        return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
    // Example: "Hoshi第12课" leaves digits "12", which gives 12; "Hoshi第1课" and "Hoshi第21课" fall
    // outside 2..20 and give 0.
    return ok && n >= 2 && n <= 20 ? n : 0;
}

} // namespace

QStringList textParts(const QString &lesson)
{
    const int n = lessonNumber(lesson);
    if (n == 0)
        return {};
    if (n <= 5)
        return {QStringLiteral("前文"), QStringLiteral("会话"), AllParts};
    return {QStringLiteral("前文"), QStringLiteral("会话"), QStringLiteral("读解文"), AllParts};
}

int allPartsIndex(const QString &lesson)
{
    const int n = lessonNumber(lesson);
    // A name that lessonNumber rejects gives 3 here, even though textParts offers it no parts.
    return n >= 2 && n <= 5 ? 2 : 3;
}

void selectSentences(Query &query, const QString &lesson, int partIndex, const QString &partText)
{
    const QString &table = schema::KeWen::Table;
    const int all = allPartsIndex(lesson);
    query.clearParams();
    // Example for lesson "Hoshi第3课": index 1 ("会话") selects exactly "Hoshi第3课 会话"; index 2, its
    // 全部内容, selects by containment; -1 or any other index selects the whole table.
    if (partIndex >= 0 && partIndex < all)
        query.selectExact(table, lesson + QLatin1Char(' ') + partText);
    else if (partIndex == all)
        query.selectContaining(table, lesson);
    else
        query.setSql({QStringLiteral("select *"), QStringLiteral("From ") + table});
}

QString lessonBarText(const QString &lesson, int partIndex, const QString &partText)
{
    if (partIndex >= 0 && partIndex < allPartsIndex(lesson))
        return (lesson + QLatin1Char(' ') + partText).trimmed();
    return lesson.trimmed();
}

int fillWorkingTable(Query &source, Database &memory, const QString &textKey)
{
    // The table is recreated before the transaction opens, and rows are counted as the query is
    // walked from its first row.
    content::createSentenceTable(memory, schema::TextTemp::Table);
    Transaction transaction(memory);
    content::WorkingSentenceInsert insert(memory, schema::TextTemp::Table);
    int rows = 0;
    for (source.first(); !source.eof(); source.next()) {
        insert.insert(content::keWenSentence(source, textKey));
        ++rows;
    }
    transaction.commit();
    return rows;
}

} // namespace hoshi::reading
