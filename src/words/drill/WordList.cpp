/*
 * Builds and changes a drill's working table WordTemp. freshLoad selects the source rows with
 * buildSourceQuery and orders them with drawOrder or by the requested sound codes. It then
 * recreates WordTemp, inserts the decoded rows in one transaction and reopens the cursor on row 1.
 * The text helpers format the current row for display, and removeOrRequeueCurrentWord deletes the
 * current word or appends it again to the table.
 */
#include "words/drill/WordList.h"

#include "content/ContentDatabases.h"
#include "content/ConvertCode.h"
#include "content/CourseData.h"
#include "content/CourseSchema.h"
#include "content/WorkingTable.h"
#include "words/drill/DrillModes.h"

#include <QHash>

#include <chrono>
#include <memory>
#include <random>

namespace hoshi::words {

namespace {

namespace WT = schema::WordTemp;
namespace DC = schema::DanCi;

// The nine data fields of a working-table row (everything but ID).
const QStringList &dataFields()
{
    // ID is left out so that a put-back row is appended with a fresh ID rather than a copy of the
    // old one.
    static const QStringList fields{WT::JapaneseFull, WT::HanZi,  WT::JiaMing,   WT::Roma,   WT::CiXing,
                                    WT::CiYi,         WT::Lesson, WT::SoundCode, WT::GD_Flag};
    return fields;
}

QVariant nullable(const QVariant &v)
{
    // A null value of any type becomes a plain invalid QVariant, so every null is written the same
    // way.
    return v.isNull() ? QVariant() : v;
}

QVariant currentValue(const TableCursor &c, const QString &field)
{
    if (!c.isOpen() || c.isEmpty())
        return {};
    return c.value(field);
}

} // namespace

QStringList lessonPartItems(const QString &lessonStr)
{
    QStringList items;
    for (const schema::Section &group : schema::wordGroups()) {
        items << group.name;
        // A one-group lesson stops after the first group name, which leaves two items with the
        // final entry.
        if (schema::lessonHasOneWordGroup(lessonStr))
            break; // the part list still offers the first group
    }
    items << QStringLiteral("全部内容");
    return items;
}

RandomSource clockSeededRandom()
{
    const auto seed = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // mt19937 takes a 32-bit seed, so the high half of the clock count is folded into the low half
    // before the cast.
    auto engine = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32)));
    // The engine is shared, so copies of the returned source advance one sequence instead of
    // repeating the same draws.
    return [engine](int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(*engine); };
}

QStringList drawOrder(int n, bool randomOrder, const RandomSource &random)
{
    QStringList numbers;
    for (int i = 1; i <= n; ++i)
        numbers << QString::number(i);
    // Nothing to shuffle: n = 0 gives an empty list and n = 1 gives ["1"].
    if (!randomOrder || n < 2)
        return numbers;
    const RandomSource draw = random ? random : clockSeededRandom();
    QStringList order;
    while (!numbers.isEmpty()) {
        const int r = draw(n); // drawn over N, not over the numbers left
        // Rejection keeps the pick uniform. With n = 3 and one number taken, two are left, so r =
        // 2 is drawn again and 0 and 1 stay equally likely. A source returning an out-of-range
        // value is skipped the same way.
        if (r < 0 || r >= numbers.size())
            continue;
        order << numbers.takeAt(r);
    }
    return order;
}

void buildSourceQuery(Query &query, const LoadRequest &request)
{
    query.setDatabaseName(dbname::WordText);
    query.close();
    query.clearParams();
    const QString &table = DC::Table;
    if (request.soundCodes)
        query.setSql({QStringLiteral("select *"), QStringLiteral("From ") + table});
    else if (schema::lessonHasOneWordGroup(request.lesson))
        query.selectExact(table, request.lesson);
    else if (request.partIndex == 0 || request.partIndex == 1)
        query.selectExact(table, request.lesson + QLatin1Char(' ') + request.partText);
    else if (request.partIndex == 2)
        query.selectContaining(table, request.lesson);
    else
        query.setSql({QStringLiteral("select *"), QStringLiteral("From ") + table});
}

void recreateWordTemp(Database &db)
{
    // VARCHAR/CHAR give text affinity, so a meaning like "10" stays text.
    db.exec(QStringLiteral("Drop table if exists WordTemp;\n"
                           "Create table WordTemp(\n"
                           "  ID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                           "  JapaneseFull VARCHAR(200),\n"
                           "  HanZi VARCHAR(200),\n"
                           "  JiaMing VARCHAR(200),\n"
                           "  Roma VARCHAR(200),\n"
                           "  CiXing VARCHAR(10),\n"
                           "  CiYi VARCHAR(200),\n"
                           "  Lesson VARCHAR(50),\n"
                           "  SoundCode VARCHAR(50),\n"
                           "  GD_Flag CHAR(1)\n"
                           "  );"));
}

LoadResult freshLoad(TableCursor &wordTemp, const LoadRequest &request, const RandomSource &random)
{
    Query source;
    buildSourceQuery(source, request);
    source.open();
    source.first();

    LoadResult result;
    if (request.soundCodes) {
        QHash<QString, int> rowOfCode;
        // Maps each sound code to its 1-based source row; when a code appears twice, the later row
        // replaces the earlier one.
        for (int row = 1; row <= source.recordCount(); ++row) {
            source.moveTo(row);
            rowOfCode.insert(source.fieldText(DC::SoundCode), row);
        }
        for (const QString &code : *request.soundCodes)
            if (const int row = rowOfCode.value(code))
                result.order << QString::number(row);
        result.wordCount = int(result.order.size());
    } else {
        result.wordCount = source.recordCount();
        result.order = drawOrder(result.wordCount, request.randomOrder, random);
    }

    if (wordTemp.tableName() != WordTempTable)
        wordTemp.setTableName(WordTempTable);
    wordTemp.close();
    Database &db = wordTemp.database();
    // WordTemp is recreated even when nothing was selected, so a load never leaves the previous
    // words behind.
    recreateWordTemp(db);

    if (result.wordCount > 0) {
        const QString key = ContentDatabases::instance().wordKey();
        // All inserts share one transaction, committed after the last row; an exception in the
        // loop leaves it uncommitted.
        Transaction tx(db);
        content::WorkingWordInsert insert(db, WordTempTable, WT::JapaneseFull,
                                          content::WorkingWordInsert::Mark::Cleared);
        for (const QString &k : std::as_const(result.order)) {
            source.moveTo(k.toInt());
            const QVariant hanZi = source.fieldIsNull(DC::HanZi)
                                       ? QVariant()
                                       : QVariant(DecodeJapaneseField(source.fieldText(DC::HanZi), key));
            const QVariant jiaMing = source.fieldIsNull(DC::JiaMing)
                                         ? QVariant()
                                         : QVariant(DecodeJapaneseField(source.fieldText(DC::JiaMing), key));
            const QVariant ciYi = source.fieldIsNull(DC::CiYi)
                                      ? QVariant()
                                      : QVariant(DecodeChineseField(source.fieldText(DC::CiYi), key));
            // JapaneseFull is the HanZi, or the JiaMing when the word has no HanZi.
            insert.insert({hanZi.isNull() ? jiaMing : hanZi, hanZi, jiaMing, nullable(source.field(DC::Roma)),
                           nullable(source.field(DC::CiXing)), ciYi, nullable(source.field(DC::Lesson)),
                           nullable(source.field(DC::SoundCode))});
        }
        tx.commit();
    }
    // With zero words, the cursor opens on the empty table.
    wordTemp.open(); // row 1
    return result;
}

QString wordText(const QVariant &hanZi, const QVariant &jiaMing)
{
    if (hanZi.isNull())
        return jiaMing.toString();
    return hanZi.toString() + QStringLiteral(" (") + jiaMing.toString() + QLatin1Char(')');
}

QString resumedWordText(const QVariant &hanZi, const QVariant &jiaMing)
{
    if (hanZi.isNull())
        return jiaMing.toString();
    return hanZi.toString() + QStringLiteral(" 『") + jiaMing.toString() + QStringLiteral("』");
}

QString headwordText(const QVariant &hanZi, const QVariant &jiaMing)
{
    return hanZi.isNull() ? jiaMing.toString() : hanZi.toString();
}

QString meaningText(const QVariant &ciXing, const QVariant &ciYi)
{
    if (ciYi.isNull())
        return QStringLiteral("无");
    if (ciXing.isNull())
        return ciYi.toString();
    return QLatin1Char('[') + ciXing.toString() + QStringLiteral("] ") + ciYi.toString();
}

QString romaText(const QVariant &roma)
{
    return roma.isNull() ? QString() : roma.toString();
}

QVariant accentedKana(const QVariant &jiaMing, const QVariant &soundCode)
{
    // The accent is added only when both kana and sound code are present; otherwise the kana is
    // returned as it is, null included.
    if (jiaMing.isNull() || soundCode.isNull())
        return jiaMing;
    return jiaMing.toString() + content::accentMark(content::wordAccent(soundCode.toString()));
}

QString wordText(const TableCursor &c)
{
    if (!c.isOpen() || c.isEmpty())
        return {};
    return wordText(c.value(WT::HanZi), accentedKana(c.value(WT::JiaMing), c.value(WT::SoundCode)));
}

QString resumedWordText(const TableCursor &c)
{
    if (!c.isOpen() || c.isEmpty())
        return {};
    return resumedWordText(c.value(WT::HanZi), accentedKana(c.value(WT::JiaMing), c.value(WT::SoundCode)));
}

QString headwordText(const TableCursor &c)
{
    if (!c.isOpen() || c.isEmpty())
        return {};
    return headwordText(c.value(WT::HanZi), c.value(WT::JiaMing));
}

QString meaningText(const TableCursor &c)
{
    if (!c.isOpen() || c.isEmpty())
        return {};
    return meaningText(c.value(WT::CiXing), c.value(WT::CiYi));
}

QString romaText(const TableCursor &c)
{
    return romaText(currentValue(c, WT::Roma));
}

void removeOrRequeueCurrentWord(TableCursor &wordTemp, bool remove, bool &suppressFlag)
{
    if (!wordTemp.isOpen() || wordTemp.isEmpty())
        return;
    if (remove) {
        // Deleting is the whole removal; the cursor moves to whichever row follows.
        wordTemp.deleteCurrent();
        return;
    }
    QVariantMap values;
    for (const QString &f : dataFields())
        values.insert(f, nullable(wordTemp.value(f)));
    {
        // The flag is set before the delete and append so that the afterScroll they trigger sees
        // it, and the guard's destructor clears it even when the append throws.
        suppressFlag = true;
        // Cleared again even when the table refuses the write, so the drill pages stay live.
        struct Clear
        {
            bool &flag;
            ~Clear() { flag = false; }
        } clear{suppressFlag};
        wordTemp.deleteCurrent();
        wordTemp.append(values);
    }
    // Runs after the flag is cleared, so this move to row 1 reaches afterScroll handlers and shows
    // that word.
    wordTemp.first();
}

} // namespace hoshi::words
