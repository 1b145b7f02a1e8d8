/*
 * Fills the in-memory working table WordMini from a lesson's words. The play order is drawn first,
 * the table is dropped and recreated, and the rows are inserted in that order inside one
 * transaction. Absent optional fields are stored as SQL NULL.
 */
#include "reading/MiniWordList.h"

#include "content/CourseData.h"
#include "content/Sql.h"
#include "content/WorkingTable.h"

namespace hoshi::reading {

namespace {

// An absent optional becomes a null QVariant, which is stored as SQL NULL.
QVariant optionalValue(const std::optional<QString> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// Only a null QString becomes NULL; an empty, non-null string is stored as empty text.
QVariant textOrNull(const QString &v)
{
    return v.isNull() ? QVariant() : QVariant(v);
}

void recreateWordMini(Database &db)
{
    // VARCHAR gives text affinity, so a meaning like "10" stays text.
    db.exec(QStringLiteral("Drop table if exists WordMini;\n"
                           "Create table WordMini(\n"
                           "  ID INTEGER PRIMARY KEY AUTOINCREMENT,\n"
                           "  JapaneseFull VARCHAR(400),\n"
                           "  HanZi VARCHAR(300),\n"
                           "  JiaMing VARCHAR(300),\n"
                           "  Roma VARCHAR(300),\n"
                           "  CiXing VARCHAR(10),\n"
                           "  CiYi VARCHAR(300),\n"
                           "  Lesson VARCHAR(50),\n"
                           "  SoundCode VARCHAR(50)\n"
                           "  );"));
}

} // namespace

int loadWordMini(Database &db, const QString &lesson, bool randomOrder, const words::RandomSource &random)
{
    const QList<content::Word> source = content::lessonWords(lesson, content::LessonMatch::Containing);
    // Each entry of the order is a 1-based position as text, hence the k.toInt() - 1 below.
    const QStringList order = words::drawOrder(int(source.size()), randomOrder, random);
    recreateWordMini(db);
    // An empty lesson still leaves WordMini recreated and empty; no transaction is opened.
    if (source.isEmpty())
        return 0;
    Transaction tx(db);
    content::WorkingWordInsert insert(db, WordMiniTable);
    for (const QString &k : order) {
        const content::Word &w = source.at(k.toInt() - 1);
        // JapaneseFull falls back to the kana when the word has no written form, and HanZi is then
        // NULL.
        insert.insert({w.hanZi ? *w.hanZi : w.jiaMing, optionalValue(w.hanZi), w.jiaMing, textOrNull(w.roma),
                       optionalValue(w.ciXing), optionalValue(w.ciYi), textOrNull(w.lesson),
                       textOrNull(w.soundCode)});
    }
    tx.commit();
    return int(source.size());
}

} // namespace hoshi::reading
