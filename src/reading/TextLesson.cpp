#include "reading/TextLesson.h"

#include "content/ConvertCode.h"
#include "content/CourseSchema.h"
#include "content/Query.h"
#include "content/Sql.h"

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
    if (digits.isEmpty() || digits.startsWith(QLatin1Char('0')))
        return 0;
    bool ok = false;
    const int n = digits.toInt(&ok);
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
    return n >= 2 && n <= 5 ? 2 : 3;
}

void selectSentences(Query &query, const QString &lesson, int partIndex, const QString &partText)
{
    const QString table = QStringLiteral("KeWen");
    const int all = allPartsIndex(lesson);
    query.clearParams();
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
    memory.exec(QStringLiteral("drop table if exists TextTemp;"
                               "create table TextTemp("
                               "  ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                               "  JuZi VARCHAR(500),"
                               "  JuYi VARCHAR(500),"
                               "  Lesson VARCHAR(50),"
                               "  SoundCode VARCHAR(50)"
                               ");"));
    Transaction transaction(memory);
    Statement insert(memory, QStringLiteral("insert into TextTemp (JuZi, JuYi, Lesson, SoundCode) "
                                            "values (:juzi, :juyi, :lesson, :code)"));
    int rows = 0;
    for (source.first(); !source.eof(); source.next()) {
        insert.bindText(QStringLiteral("juzi"),
                        DecodeJapaneseField(source.fieldText(schema::KeWen::JuZi), textKey));
        insert.bindText(QStringLiteral("juyi"),
                        DecodeChineseField(source.fieldText(schema::KeWen::JuYi), textKey));
        insert.bind(QStringLiteral("lesson"), source.field(schema::KeWen::Lesson));
        insert.bind(QStringLiteral("code"), source.field(schema::KeWen::SoundCode));
        insert.run();
        insert.reset();
        ++rows;
    }
    transaction.commit();
    return rows;
}

} // namespace hoshi::reading
