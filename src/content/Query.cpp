/*
 * Runs the SQL lines of a Query against either a Database given with setDatabase or one looked up
 * by name, and reads every result row into memory. After open, the cursor methods move m_pos over
 * m_rows and keep the eof/bof flags, and the field methods read the current row by column name.
 * Parameters are kept by name without the colon and are shared by every statement of a script. The
 * expected order is: set SQL and parameters, open, then navigate and read.
 */
#include "content/Query.h"

#include "content/ContentDatabases.h"

#include <sqlite3.h>

namespace hoshi {

void Query::setParam(const QString &name, const QVariant &value)
{
    // Stripping the colon makes "dept1" and ":dept1" the same key, so a later call replaces the
    // earlier value.
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void Query::selectExact(const QString &table, const QString &lesson)
{
    // Replaces the whole SQL. Parameters already set for other names stay and are bound wherever a
    // statement uses them.
    m_sql = {QStringLiteral("select *"), QStringLiteral("From ") + table,
             QStringLiteral("Where Lesson=:dept1")};
    setParam(QStringLiteral("dept1"), lesson);
}

void Query::selectContaining(const QString &table, const QString &lesson)
{
    // Same meaning as pasting the name between '%' signs, but the name cannot change the SQL.
    m_sql = {QStringLiteral("select *"), QStringLiteral("From ") + table,
             QStringLiteral("Where Lesson like '%' || :dept1 || '%'")};
    setParam(QStringLiteral("dept1"), lesson);
}

void Query::selectSoundCode(const QString &table, const QString &code)
{
    m_sql = {QStringLiteral("select *"), QStringLiteral("From ") + table,
             QStringLiteral("Where SoundCode=:dept1")};
    setParam(QStringLiteral("dept1"), code);
}

void Query::open()
{
    // Previous results are cleared first, so if the script throws, the query is left closed and
    // empty.
    close();
    Database &db = m_database ? *m_database : ContentDatabases::instance().database(m_databaseName);
    const QByteArray sql = m_sql.join(QLatin1Char('\n')).toUtf8();
    const char *tail = sql.constData();
    const char *end = tail + sql.size();
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    // Statements are prepared one at a time as they are reached, so a later statement can use a
    // table that an earlier one created.
    while (tail < end) {
        const char *next = nullptr;
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db.handle(), tail, int(end - tail), &raw, &next) != SQLITE_OK)
            db.fail(QStringLiteral("查询 “%1”").arg(QString::fromUtf8(tail, int(end - tail)).trimmed()));
        const QString text = QString::fromUtf8(tail, int(next - tail)).trimmed();
        tail = next;
        // A null statement comes from a tail of only blanks or comments.
        if (!raw)
            continue;
        sqlite3_finalize(raw);
        // Prepared again through Statement for binding and RAII.
        Statement st(db, text);
        // Parameters the statement does not use are skipped, so one parameter set serves every
        // statement of a script.
        for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it)
            if (st.hasParameter(it.key()))
                st.bind(it.key(), it.value());
        const int n = st.columnCount();
        // A statement without result columns, such as create or insert, is stepped to completion
        // and leaves the result alone.
        if (n == 0) {
            st.run();
            continue;
        }
        // Each statement that has columns replaces the earlier result, even when it returns no
        // rows.
        columns.clear();
        for (int i = 0; i < n; ++i)
            columns << st.columnName(i);
        rows.clear();
        while (st.step()) {
            QVector<QVariant> row(n);
            for (int i = 0; i < n; ++i)
                row[i] = st.value(i);
            rows.append(std::move(row));
        }
    }
    m_columns = columns;
    m_rows = std::move(rows);
    m_open = true;
    setPos(0);
}

void Query::close()
{
    m_open = false;
    m_columns.clear();
    m_rows.clear();
    m_pos = 0;
    m_eof = m_bof = true;
}

void Query::setPos(int pos)
{
    // Example: with 3 rows, setPos(5) lands on index 2 and setPos(-1) on index 0. eof is set only
    // when there are no rows.
    m_pos = m_rows.isEmpty() ? 0 : qBound(0, pos, int(m_rows.size()) - 1);
    m_bof = m_pos == 0;
    m_eof = m_rows.isEmpty();
}

void Query::first()
{
    setPos(0);
}

void Query::last()
{
    setPos(int(m_rows.size()) - 1);
    m_bof = m_rows.isEmpty();
    // On a non-empty result, last clears bof even when the result has a single row.
    m_eof = m_rows.isEmpty();
}

void Query::next()
{
    moveBy(1);
}

void Query::prior()
{
    moveBy(-1);
}

void Query::moveBy(int distance)
{
    if (m_rows.isEmpty() || distance == 0)
        return;
    // Example with 3 rows: next at index 2 aims for 3, stays at 2 and sets eof. prior at 0 aims
    // for -1, stays at 0 and sets bof. Any move that lands in range clears both flags.
    const int target = m_pos + distance;
    m_pos = qBound(0, target, int(m_rows.size()) - 1);
    m_eof = target > m_pos;
    m_bof = target < m_pos;
}

void Query::moveTo(int recNo)
{
    setPos(recNo - 1);
    m_bof = false;
}

int Query::columnOf(const QString &name) const
{
    // The comparison ignores case, and when column names repeat, the first match is used.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Query::hasField(const QString &name) const
{
    return columnOf(name) >= 0;
}

QVariant Query::field(const QString &name) const
{
    const int c = columnOf(name);
    if (c < 0)
        throw DbError(QStringLiteral("数据库 %1：字段 %2 不存在").arg(m_databaseName, name));
    if (m_rows.isEmpty())
        throw DbError(QStringLiteral("数据库 %1：没有当前记录").arg(m_databaseName));
    // When rows exist, setPos and moveBy keep m_pos within range, so this index is valid.
    return m_rows[m_pos][c];
}

QString Query::fieldText(const QString &name) const
{
    const QVariant v = field(name);
    // Blob values are decoded as UTF-8, and every other type goes through QVariant's text
    // conversion.
    return v.typeId() == QMetaType::QByteArray ? QString::fromUtf8(v.toByteArray()) : v.toString();
}

QByteArray Query::fieldBlob(const QString &name) const
{
    const QVariant v = field(name);
    // Non-blob values are encoded as UTF-8 text.
    return v.typeId() == QMetaType::QByteArray ? v.toByteArray() : v.toString().toUtf8();
}

bool Query::fieldIsNull(const QString &name) const
{
    // Statement::value returns an invalid QVariant for SQL NULL, which is what this test relies
    // on.
    return !field(name).isValid();
}

} // namespace hoshi
