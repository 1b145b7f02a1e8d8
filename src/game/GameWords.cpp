#include "game/GameWords.h"

#include "content/CourseData.h"

#include "content/ConvertCode.h"
#include "content/Query.h"
#include "content/Sql.h"

#include <QDateTime>
#include <QRandomGenerator>

namespace hoshi::game {

namespace {

const QString WordTemp = QStringLiteral("WordTemp");
const QString SoundTemp = QStringLiteral("SoundTemp");

void recreateWorkingTables(Database &memory)
{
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
    if (written.isEmpty())
        return kana;
    return written + QStringLiteral(" 『") + kana + QStringLiteral("』");
}

QList<int> shuffledNumbers(int count, QRandomGenerator &random)
{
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
    QRandomGenerator random(quint32(QDateTime::currentMSecsSinceEpoch()));
    return shuffledNumbers(count, random);
}

LoadedLesson loadLessonWords(Database &words, Database &memory, const QString &wordKey, const QString &lesson,
                             bool randomOrder)
{
    // Every word group of the lesson ("Hoshi第7课 单词1", ...) belongs to it.
    Query query;
    query.setDatabase(&words);
    query.selectContaining(QStringLiteral("DanCi"), lesson);
    query.open();

    LoadedLesson result;
    result.found = query.recordCount();
    QList<int> order;
    if (randomOrder) {
        order = shuffledNumbers(result.found);
    } else {
        for (int i = 1; i <= result.found; ++i)
            order.append(i);
    }

    recreateWorkingTables(memory);
    Transaction tx(memory);
    Statement word(memory,
                   QStringLiteral("insert into WordTemp (FlStrDisp, HanZi, JiaMing, Roma, CiXing, CiYi, "
                                  "Lesson, SoundCode, GD_Flag) values (:disp, :hanzi, :kana, :roma, "
                                  ":pos, :meaning, :lesson, :code, '0')"));
    Statement sound(memory, QStringLiteral("insert into SoundTemp (FullDispStr, CiYi, SoundCode) "
                                           "values (:disp, :meaning, :code)"));
    for (int number : order) {
        query.moveTo(number);
        const QString storedMeaning = query.fieldText(QStringLiteral("CiYi"));
        const QString meaning = DecodeChineseField(storedMeaning, wordKey);
        if (meaning.isEmpty())
            continue;
        const QString hanzi = query.fieldIsNull(QStringLiteral("HanZi"))
                                  ? QString()
                                  : DecodeJapaneseField(query.fieldText(QStringLiteral("HanZi")), wordKey);
        const QString kana = query.fieldIsNull(QStringLiteral("JiaMing"))
                                 ? QString()
                                 : DecodeJapaneseField(query.fieldText(QStringLiteral("JiaMing")), wordKey);
        const QString code = query.fieldText(QStringLiteral("SoundCode"));
        word.bindText(QStringLiteral("disp"), hanzi.isEmpty() ? kana : hanzi);
        word.bindText(QStringLiteral("hanzi"), hanzi);
        word.bindText(QStringLiteral("kana"), kana);
        word.bind(QStringLiteral("roma"), query.field(QStringLiteral("Roma")));
        word.bind(QStringLiteral("pos"), query.field(QStringLiteral("CiXing")));
        word.bindText(QStringLiteral("meaning"), meaning);
        word.bind(QStringLiteral("lesson"), query.field(QStringLiteral("Lesson")));
        word.bindText(QStringLiteral("code"), code);
        word.run();
        word.reset();
        sound.bindText(QStringLiteral("disp"),
                       wordDisplayForm(hanzi, kana + content::accentMark(content::wordAccent(code))));
        sound.bindText(QStringLiteral("meaning"), storedMeaning);
        sound.bindText(QStringLiteral("code"), code);
        sound.run();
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
        Statement next(memory,
                       QStringLiteral("select ID, HanZi, JiaMing, CiYi from WordTemp order by ID limit :n"));
        next.bindInt(QStringLiteral("n"), max);
        while (next.step()) {
            ids.append(next.integer(0));
            round.append({wordDisplayForm(next.text(1), next.text(2)), next.text(3)});
        }
    }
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
    if (!memory.tableExists(WordTemp))
        return 0;
    Statement count(memory, QStringLiteral("select count(*) from WordTemp"));
    return count.step() ? int(count.integer(0)) : 0;
}

QString soundCodeOf(Database &memory, const QString &display)
{
    if (!memory.tableExists(SoundTemp))
        return {};
    Statement find(
        memory,
        QStringLiteral("select SoundCode from SoundTemp where FullDispStr = :disp order by ID limit 1"));
    find.bindText(QStringLiteral("disp"), display);
    return find.step() ? find.text(0) : QString();
}

QList<QByteArray> loadIcons(Database &resource)
{
    QList<QByteArray> icons;
    if (!resource.tableExists(QStringLiteral("ICO")))
        return icons;
    Statement all(resource, QStringLiteral("select ICO from ICO order by rowid"));
    while (all.step())
        icons.append(all.blob(0));
    return icons;
}

} // namespace hoshi::game
