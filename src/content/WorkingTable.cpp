/*
 * Builds and runs the statements that fill working tables: a prepared insert of word rows and one
 * of sentence rows, each made once with named parameters and run again for every row. It also
 * creates an empty sentence table and decodes a KeWen row into a sentence row. The word insert's
 * SQL names its columns in the order of the shared Parameters list, and insert() binds
 * WorkingWord's fields in that same order, so the three lists must stay aligned.
 */
#include "content/WorkingTable.h"

#include "content/ConvertCode.h"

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
    // Each column gets the parameter at the same index, so columns[i] is set from ':' +
    // Parameters[i]; fullColumn takes the place of the shown form.
    const QStringList columns{fullColumn, WT::HanZi, WT::JiaMing, WT::Roma,
                              WT::CiXing, WT::CiYi,  WT::Lesson,  WT::SoundCode};
    QStringList names;
    QStringList values;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        names << quoteIdentifier(columns[i]);
        values << QLatin1Char(':') + Parameters[i];
    }
    // A Cleared mark adds a ninth column, GD_Flag, set by a literal '0' instead of a parameter, so
    // insert() binds the same eight parameters either way.
    if (mark == WorkingWordInsert::Mark::Cleared) {
        names << quoteIdentifier(WT::GD_Flag);
        values << QStringLiteral("'0'");
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(quoteIdentifier(table), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
}

namespace TT = schema::TextTemp;

QString sentenceInsertSql(const QString &table)
{
    return QStringLiteral("insert into %1 (%2, %3, %4, %5) values (:sentence, :translation, :lesson, :code)")
        .arg(quoteIdentifier(table), quoteIdentifier(TT::JuZi), quoteIdentifier(TT::JuYi),
             quoteIdentifier(TT::Lesson), quoteIdentifier(TT::SoundCode));
}

} // namespace

WorkingSentence keWenSentence(const Query &row, const QString &textKey)
{
    namespace KW = schema::KeWen;
    // Only the sentence and the translation pass through decoding; the lesson and sound code are
    // copied as stored.
    return {DecodeJapaneseField(row.fieldText(KW::JuZi), textKey),
            DecodeChineseField(row.fieldText(KW::JuYi), textKey), row.field(KW::Lesson),
            row.field(KW::SoundCode)};
}

void createSentenceTable(Database &db, const QString &table)
{
    // VARCHAR gives the columns text affinity, so a sentence like "10" stays text.
    const QString name = quoteIdentifier(table);
    // Drop and create run as one script, so an existing table of that name is replaced and its
    // rows are lost. ID is an alias of the rowid, which lets insert() return it as the row's ID.
    db.exec(QStringLiteral("drop table if exists %1;"
                           "create table %1("
                           "  ID INTEGER PRIMARY KEY AUTOINCREMENT,"
                           "  %2 VARCHAR(500),"
                           "  %3 VARCHAR(500),"
                           "  %4 VARCHAR(50),"
                           "  %5 VARCHAR(50)"
                           ");")
                .arg(name, quoteIdentifier(TT::JuZi), quoteIdentifier(TT::JuYi), quoteIdentifier(TT::Lesson),
                     quoteIdentifier(TT::SoundCode)));
}

WorkingSentenceInsert::WorkingSentenceInsert(Database &db, const QString &table)
    : m_db(db), m_insert(db, sentenceInsertSql(table))
{}

qint64 WorkingSentenceInsert::insert(const WorkingSentence &sentence)
{
    m_insert.bind(QStringLiteral("sentence"), sentence.juZi);
    m_insert.bind(QStringLiteral("translation"), sentence.juYi);
    m_insert.bind(QStringLiteral("lesson"), sentence.lesson);
    m_insert.bind(QStringLiteral("code"), sentence.soundCode);
    m_insert.run();
    // Resetting after each run readies the statement for the next row; all four parameters are
    // bound again each time, so no value carries over.
    m_insert.reset();
    // The rowid is read from the connection, so it belongs to this insert only while nothing else
    // inserts on the same database in between.
    return m_db.lastInsertRowId();
}

WorkingWordInsert::WorkingWordInsert(Database &db, const QString &table, const QString &fullColumn, Mark mark)
    : m_db(db), m_insert(db, insertSql(table, fullColumn, mark))
{}

qint64 WorkingWordInsert::insert(const WorkingWord &word)
{
    // The pointers follow the order of Parameters, so values[i] binds to the parameter of
    // columns[i] in insertSql.
    const QVariant *values[] = {&word.full,   &word.hanZi, &word.jiaMing, &word.roma,
                                &word.ciXing, &word.ciYi,  &word.lesson,  &word.soundCode};
    for (qsizetype i = 0; i < Parameters.size(); ++i)
        m_insert.bind(Parameters[i], *values[i]);
    m_insert.run();
    m_insert.reset();
    return m_db.lastInsertRowId();
}

} // namespace hoshi::content
