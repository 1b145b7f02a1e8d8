/*
 * Loads a lesson's words into two in-memory working tables and hands them out round by round.
 * loadLessonWords recreates WordTemp and SoundTemp and fills them in play order inside one
 * transaction, giving each SoundTemp row the ID of its WordTemp row. takeRoundWords joins the
 * tables on that ID, returns the lowest IDs and deletes them from WordTemp only, so wordsLeft
 * shrinks as rounds are dealt. shuffledNumbers gives both the play order and the order of a deal,
 * and loadIcons reads the icon pictures.
 */
#include "game/GameWords.h"

#include "content/ConvertCode.h"
#include "content/CourseData.h"
#include "content/CourseSchema.h"
#include "content/Query.h"
#include "content/Sql.h"
#include "content/WorkingTable.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace hoshi::game {

namespace {

const QString WordTemp = QStringLiteral("WordTemp");
const QString SoundTemp = QStringLiteral("SoundTemp");

void recreateWorkingTables(Database &memory)
{
    // Both tables are dropped first, so loading a lesson again, after a timeout or a new choice,
    // starts from empty tables instead of adding to the rows left over.
    memory.dropTable(WordTemp);
    memory.dropTable(SoundTemp);
    memory.exec(QStringLiteral("Create table WordTemp("
                               "  ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                               "  FlStrDisp STRING(200),"
                               "  HanZi STRING(200),"
                               "  JiaMing STRING(200),"
                               "  Roma STRING(200),"
                               "  CiXing STRING(10),"
                               "  CiYi STRING(200),"
                               "  Lesson STRING(50),"
                               "  SoundCode STRING(50),"
                               "  GD_Flag CHAR(1)"
                               "  );"
                               "Create table SoundTemp("
                               "  ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                               "  FullDispStr WideString(200),"
                               "  CiYi STRING(200),"
                               "  SoundCode STRING(50)"
                               "  );"));
}

} // namespace

QString wordDisplayForm(const QString &written, const QString &kana)
{
    // Without a written form the kana stands alone: ("", "ねこ") gives "ねこ", while ("猫", "ねこ") gives
    // "猫 『ねこ』".
    if (written.isEmpty())
        return kana;
    return written + QStringLiteral(" 『") + kana + QStringLiteral("』");
}

QString wordDisplayForm(const QString &written, const QString &kana, std::optional<int> accent)
{
    // The accent mark is appended to the kana before the brackets are added, so it ends up inside
    // 『』.
    return wordDisplayForm(written, kana + content::accentMark(accent));
}

QList<int> shuffledNumbers(int count, QRandomGenerator &random)
{
    // Draws without replacement: for count 3, left is [1,2,3]; bounded(3) returning 1 takes 2,
    // leaving [1,3]; bounded(2) returning 0 takes 1; then 3 remains, giving [2,1,3]. A count of 0
    // or less gives an empty list.
    QList<int> left;
    for (int i = 1; i <= count; ++i)
        left.append(i);
    QList<int> order;
    while (!left.isEmpty())
        order.append(left.takeAt(int(random.bounded(quint32(left.size())))));
    return order;
}

QList<int> shuffledNumbers(int count)
{
    // Two calls within the same millisecond get the same seed and therefore the same order.
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    return shuffledNumbers(count, random);
}

LoadedLesson loadLessonWords(Database &words, Database &memory, const QString &wordKey, const QString &lesson,
                             bool randomOrder)
{
    // Every word group of the lesson ("Hoshi第7课 单词1", ...) belongs to it.
    Query query;
    query.setDatabase(&words);
    query.selectContaining(schema::DanCi::Table, lesson);
    query.open();

    LoadedLesson result;
    // found counts every matching row, including rows later skipped for an empty meaning; kept
    // counts only the rows written.
    result.found = query.recordCount();
    QList<int> order;
    // The numbers are 1-based record positions for moveTo; unshuffled they are 1..found in query
    // order.
    if (randomOrder) {
        order = shuffledNumbers(result.found);
    } else {
        for (int i = 1; i <= result.found; ++i)
            order.append(i);
    }

    // The tables are rebuilt before the transaction opens; every insert of the loop then runs
    // inside it and is committed once at the end.
    recreateWorkingTables(memory);
    Transaction tx(memory);
    content::WorkingWordInsert word(memory, WordTemp, schema::WordTemp::FlStrDisp,
                                    content::WorkingWordInsert::Mark::Cleared);
    // A word's SoundTemp row takes the ID of its WordTemp row, so that a round finds its texts by it.
    Statement sound(memory, QStringLiteral("insert into SoundTemp (ID, FullDispStr, CiYi, SoundCode) "
                                           "values (:id, :disp, :meaning, :code)"));
    for (int number : order) {
        query.moveTo(number);
        const QString storedMeaning = query.fieldText(schema::DanCi::CiYi);
        // Only the decoded meaning decides whether a word is kept; a word whose meaning decodes to
        // empty reaches neither table, so kept can be less than found.
        const QString meaning = DecodeChineseField(storedMeaning, wordKey);
        if (meaning.isEmpty())
            continue;
        // A NULL kanji or kana becomes an empty string and is never passed to the decoder.
        const QString hanzi = query.fieldIsNull(schema::DanCi::HanZi)
                                  ? QString()
                                  : DecodeJapaneseField(query.fieldText(schema::DanCi::HanZi), wordKey);
        const QString kana = query.fieldIsNull(schema::DanCi::JiaMing)
                                 ? QString()
                                 : DecodeJapaneseField(query.fieldText(schema::DanCi::JiaMing), wordKey);
        const QString code = query.fieldText(schema::DanCi::SoundCode);
        // Older word tables have no accent column: their words show no mark.
        std::optional<int> accent;
        if (query.hasField(schema::DanCi::Accent) && !query.fieldIsNull(schema::DanCi::Accent))
            accent = query.field(schema::DanCi::Accent).toInt();
        // Kanji, meaning and code are stored as text: a word without kanji has an empty one, not NULL.
        const qint64 id = word.insert({hanzi.isEmpty() ? kana : hanzi, hanzi, kana,
                                       query.field(schema::DanCi::Roma), query.field(schema::DanCi::CiXing),
                                       meaning, query.field(schema::DanCi::Lesson), code});
        sound.bindInt(QStringLiteral("id"), id);
        sound.bindText(QStringLiteral("disp"), wordDisplayForm(hanzi, kana, accent));
        // SoundTemp stores the meaning as read from the table, undecoded; WordTemp holds the
        // decoded one, which is what takeRoundWords returns.
        sound.bindText(QStringLiteral("meaning"), storedMeaning);
        sound.bindText(QStringLiteral("code"), code);
        sound.run();
        // Resetting lets the same prepared insert be bound and run again for the next word.
        sound.reset();
        ++result.kept;
    }
    tx.commit();
    return result;
}

QList<RoundWord> takeRoundWords(Database &memory, int max)
{
    QList<RoundWord> round;
    QList<qint64> ids;
    {
        // The select lives in its own block, so it is finished before the deletes below run on
        // WordTemp.
        Statement next(memory, QStringLiteral("select w.ID, s.FullDispStr, w.CiYi, w.SoundCode "
                                              "from WordTemp w join SoundTemp s on s.ID = w.ID "
                                              "order by w.ID limit :n"));
        next.bindInt(QStringLiteral("n"), max);
        while (next.step()) {
            ids.append(next.integer(0));
            round.append({next.text(1), next.text(2), next.text(3)});
        }
    }
    // Only WordTemp rows are removed; their SoundTemp rows stay, but the join no longer finds
    // them.
    Statement remove(memory, QStringLiteral("delete from WordTemp where ID = :id"));
    for (qint64 id : ids) {
        remove.bindInt(QStringLiteral("id"), id);
        remove.run();
        remove.reset();
    }
    return round;
}

int wordsLeft(Database &memory)
{
    // Before any lesson is loaded the table does not exist, and 0 is returned instead of an error.
    if (!memory.tableExists(WordTemp))
        return 0;
    Statement count(memory, QStringLiteral("select count(*) from WordTemp"));
    return count.step() ? int(count.integer(0)) : 0;
}

QList<QByteArray> loadIcons(Database &resource)
{
    QList<QByteArray> icons;
    // Without an ICO table the list is empty and the frame has no icons to show.
    if (!resource.tableExists(schema::ICO::Table))
        return icons;
    // Rowid order keeps the pictures in table order, the order the frame stores them in.
    Statement all(resource, QStringLiteral("select ICO from ICO order by rowid"));
    while (all.step())
        icons.append(all.blob(0));
    return icons;
}

} // namespace hoshi::game
