#include "content/WorkingTable.h"

#include <QStringList>

namespace hoshi::content {

namespace {

namespace WT = schema::WordTemp;

// The statement's parameters in the order of WorkingWord's fields.
const QStringList Parameters{QStringLiteral("full"),   QStringLiteral("hanzi"), QStringLiteral("kana"),
                             QStringLiteral("roma"),   QStringLiteral("pos"),   QStringLiteral("meaning"),
                             QStringLiteral("lesson"), QStringLiteral("code")};

QString insertSql(const QString &table, const QString &fullColumn, WorkingWordInsert::Mark mark)
{
    const QStringList columns{fullColumn, WT::HanZi, WT::JiaMing, WT::Roma,
                              WT::CiXing, WT::CiYi,  WT::Lesson,  WT::SoundCode};
    QStringList names;
    QStringList values;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        names << quoteIdentifier(columns[i]);
        values << QLatin1Char(':') + Parameters[i];
    }
    if (mark == WorkingWordInsert::Mark::Cleared) {
        names << quoteIdentifier(WT::GD_Flag);
        values << QStringLiteral("'0'");
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(quoteIdentifier(table), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

} // namespace

WorkingWordInsert::WorkingWordInsert(Database &db, const QString &table, const QString &fullColumn, Mark mark)
    : m_db(db), m_insert(db, insertSql(table, fullColumn, mark))
{}

qint64 WorkingWordInsert::insert(const WorkingWord &word)
{
    const QVariant *values[] = {&word.full,   &word.hanZi, &word.jiaMing, &word.roma,
                                &word.ciXing, &word.ciYi,  &word.lesson,  &word.soundCode};
    for (qsizetype i = 0; i < Parameters.size(); ++i)
        m_insert.bind(Parameters[i], *values[i]);
    m_insert.run();
    m_insert.reset();
    return m_db.lastInsertRowId();
}

} // namespace hoshi::content
