/*
 * Keeps an in-memory copy of one SQL table, read in rowid order, with a current-row position and
 * eof/bof flags. Each edit, delete and append is written straight to the table by rowid, and only
 * then is the copy updated. The database is either the one passed in or looked up by label in
 * ContentDatabases on every access. Each change to the copy sits between a before-signal and an
 * after-signal, which TableCursorModel turns into the matching begin/end calls of
 * QAbstractTableModel, so the cached rows may only change between the two signals of a pair. Rows
 * written by other code appear only after open() or refresh().
 */
#include "content/TableCursor.h"

#include "content/ContentDatabases.h"
#include "content/Sql.h"

namespace hoshi {

TableCursor::TableCursor(const QString &databaseName, const QString &table, QObject *parent)
    : QObject(parent), m_databaseName(databaseName), m_table(table)
{}

TableCursor::TableCursor(Database &db, const QString &table, QObject *parent)
    : QObject(parent), m_databaseName(db.label()), m_database(&db), m_table(table)
{}

Database &TableCursor::db() const
{
    // With no Database given, the lookup by name runs on each call, so the cursor uses whatever
    // connection ContentDatabases holds under that name at that moment.
    return m_database ? *m_database : ContentDatabases::instance().database(m_databaseName);
}

Database &TableCursor::database() const
{
    return db();
}

void TableCursor::setTableName(const QString &table)
{
    // Closing first clears the rows of the old table, so cached rows never belong to a table other
    // than m_table.
    close();
    m_table = table;
}

bool TableCursor::exists() const
{
    return db().tableExists(m_table);
}

void TableCursor::drop()
{
    close();
    // The cache is cleared before the drop, so a failing drop still leaves the cursor closed.
    db().dropTable(m_table);
}

void TableCursor::open()
{
    Database &d = db();
    if (!d.tableExists(m_table))
        throw DbError(QStringLiteral("数据库 %1：表 %2 不存在").arg(d.label(), m_table));
    // Column 0 is the rowid, so m_columns holds the table's own columns from index 1 on, and each
    // row's values are shifted down by one. The statement is prepared before aboutToReset, so a
    // failure here throws without leaving a view in a half-begun reset.
    Statement st(d, QStringLiteral("select rowid, * from %1 order by rowid").arg(quoteIdentifier(m_table)));
    emit aboutToReset();
    m_columns.clear();
    for (int i = 1; i < st.columnCount(); ++i)
        m_columns << st.columnName(i);
    m_rowIds.clear();
    m_rows.clear();
    while (st.step()) {
        m_rowIds.append(st.integer(0));
        QVector<QVariant> row(m_columns.size());
        for (int i = 0; i < m_columns.size(); ++i)
            row[i] = st.value(i + 1);
        m_rows.append(std::move(row));
    }
    m_open = true;
    emit reset();
    // afterScroll follows reset only when the table has rows; after opening a non-empty table bof
    // is true and eof is false.
    setPos(0, true);
}

void TableCursor::close()
{
    // Closing a closed cursor emits nothing.
    if (!m_open)
        return;
    emit aboutToReset();
    m_open = false;
    m_columns.clear();
    m_rowIds.clear();
    m_rows.clear();
    m_pos = 0;
    m_eof = m_bof = true;
    emit reset();
}

void TableCursor::refresh()
{
    // open() moves to row 0, so the old position is applied again and clamped: at position 5 with
    // the table now 3 rows long, the cursor ends on position 2. With keep 0 no second move
    // happens.
    const int keep = m_pos;
    open();
    if (keep != m_pos)
        setPos(keep, true);
}

void TableCursor::setPos(int pos, bool notify)
{
    // eof is set here only for an empty table, while bof comes from the requested position before
    // clamping: setPos(-3) gives position 0 with bof true, and setPos(7) on 5 rows gives position
    // 4 with bof false. afterScroll is emitted even when the position did not change.
    m_pos = m_rows.isEmpty() ? 0 : qBound(0, pos, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty() || pos <= 0;
    if (notify && !m_rows.isEmpty())
        emit afterScroll();
}

void TableCursor::first()
{
    setPos(0, true);
}

void TableCursor::last()
{
    setPos(int(m_rows.size()) - 1, true);
}

void TableCursor::next()
{
    moveBy(1);
}

void TableCursor::prior()
{
    moveBy(-1);
}

void TableCursor::moveBy(int distance)
{
    if (m_rows.isEmpty() || distance == 0)
        return;
    // eof and bof report whether the move was cut short at an end. On 3 rows at position 2,
    // moveBy(1) targets 3, stays at 2 and sets eof. A move that stays in range clears both flags.
    const int target = m_pos + distance;
    const int before = m_pos;
    m_pos = qBound(0, target, int(m_rows.size()) - 1);
    m_eof = target > m_pos;
    m_bof = target < m_pos;
    if (m_pos != before)
        emit afterScroll();
}

void TableCursor::moveTo(int recNo)
{
    // The bof set by setPos is replaced, so after moveTo bof is true only for an empty table, even
    // for moveTo(1).
    setPos(recNo - 1, true);
    m_bof = m_rows.isEmpty();
}

int TableCursor::fieldIndex(const QString &name) const
{
    // A linear scan in which the first name matching without regard to case wins.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TableCursor::requireRow() const
{
    if (m_rows.isEmpty())
        throw DbError(QStringLiteral("表 %1：没有当前记录").arg(m_table));
}

QVariant TableCursor::valueAt(int row, int column) const
{
    // An out-of-range row or column gives an invalid QVariant instead of an error; only the
    // field-name overload throws, and only for an unknown field.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    return m_rows[row][column];
}

QVariant TableCursor::valueAt(int row, const QString &field) const
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw DbError(QStringLiteral("表 %1：字段 %2 不存在").arg(m_table, field));
    return valueAt(row, c);
}

QVariant TableCursor::value(const QString &field) const
{
    requireRow();
    return valueAt(m_pos, field);
}

void TableCursor::setValueAt(int row, const QString &field, const QVariant &value)
{
    const int c = fieldIndex(field);
    if (c < 0)
        throw DbError(QStringLiteral("表 %1：字段 %2 不存在").arg(m_table, field));
    if (row < 0 || row >= m_rows.size())
        throw DbError(QStringLiteral("表 %1：没有第 %2 条记录").arg(m_table).arg(row + 1));
    // The SQL uses the column name as read from the table, not the caller's spelling, and finds
    // the row by its cached rowid.
    Statement st(db(), QStringLiteral("update %1 set %2=:v where rowid=:r")
                           .arg(quoteIdentifier(m_table), quoteIdentifier(m_columns[c])));
    st.bind(QStringLiteral("v"), value);
    st.bindInt(QStringLiteral("r"), m_rowIds[row]);
    st.run();
    // Read back what the table stored (type affinity may have converted the value).
    Statement back(db(), QStringLiteral("select %1 from %2 where rowid=:r")
                             .arg(quoteIdentifier(m_columns[c]), quoteIdentifier(m_table)));
    back.bindInt(QStringLiteral("r"), m_rowIds[row]);
    // If the row is no longer in the table, the cache keeps the value that was passed in.
    m_rows[row][c] = back.step() ? back.value(0) : value;
    emit rowChanged(row);
}

void TableCursor::setValue(const QString &field, const QVariant &value)
{
    requireRow();
    setValueAt(m_pos, field, value);
}

void TableCursor::deleteCurrent()
{
    requireRow();
    const int row = m_pos;
    // The row is deleted from the table before the cache, so a failing delete leaves both the
    // cache and any view unchanged.
    Statement st(db(), QStringLiteral("delete from %1 where rowid=:r").arg(quoteIdentifier(m_table)));
    st.bindInt(QStringLiteral("r"), m_rowIds[row]);
    st.run();
    emit rowAboutToBeRemoved(row);
    m_rowIds.remove(row);
    m_rows.remove(row);
    emit rowRemoved(row);
    // The same index now holds the following row, and setPos clamps it at the end: deleting
    // position 2 of 3 rows leaves position 1 of 2. Emptying the table sets eof and emits no
    // afterScroll.
    setPos(row, true);
    // bof is recomputed from the new position because setPos took it from the index passed in.
    m_bof = m_rows.isEmpty() || m_pos == 0;
}

void TableCursor::append(const QVariantMap &values)
{
    Database &d = db();
    QStringList names, params;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // Field names are matched without regard to case and replaced by the table's own spelling;
        // an unknown field throws before anything is written.
        const int c = fieldIndex(it.key());
        if (c < 0)
            throw DbError(QStringLiteral("表 %1：字段 %2 不存在").arg(m_table, it.key()));
        names << quoteIdentifier(m_columns[c]);
        // Parameters are numbered :p0, :p1 and so on in the map's key order, and the binding loop
        // below walks the map in the same order, so params[i] meets its value.
        params << QStringLiteral(":p%1").arg(params.size());
    }
    // With no fields given, the row is inserted with only column defaults.
    const QString sql = names.isEmpty()
                            ? QStringLiteral("insert into %1 default values").arg(quoteIdentifier(m_table))
                            : QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(quoteIdentifier(m_table), names.join(','), params.join(','));
    Statement st(d, sql);
    int i = 0;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        st.bind(params[i++], it.value());
    st.run();
    const qint64 rowId = d.lastInsertRowId();

    // The row is read back so the cache holds the defaults and conversions the table applied.
    // 'select *' has no rowid column, so column c here matches m_columns[c]. If the row is not
    // found, its cached values stay invalid.
    Statement back(d, QStringLiteral("select * from %1 where rowid=:r").arg(quoteIdentifier(m_table)));
    back.bindInt(QStringLiteral("r"), rowId);
    QVector<QVariant> row(m_columns.size());
    if (back.step())
        for (int c = 0; c < m_columns.size(); ++c)
            row[c] = back.value(c);
    // A new rowid is the largest, so the row goes to the end of the insertion order.
    const int at = int(m_rows.size());
    emit rowAboutToBeInserted(at);
    m_rowIds.append(rowId);
    m_rows.append(std::move(row));
    emit rowInserted(at);
    setPos(at, true);
}

// --- model ------------------------------------------------------------------------------

TableCursorModel::TableCursorModel(TableCursor *cursor, const QList<Column> &columns, QObject *parent)
    : QAbstractTableModel(parent), m_cursor(cursor), m_columns(columns)
{
    // The cursor emits each before-signal ahead of changing its rows and the after-signal once
    // done, which is the order the begin/end calls of QAbstractTableModel need.
    connect(cursor, &TableCursor::aboutToReset, this, [this] { beginResetModel(); });
    connect(cursor, &TableCursor::reset, this, [this] { endResetModel(); });
    connect(cursor, &TableCursor::rowAboutToBeRemoved, this,
            [this](int row) { beginRemoveRows({}, row, row); });
    connect(cursor, &TableCursor::rowRemoved, this, [this](int) {
        endRemoveRows();
        // Row numbers below the removed row change.
        emit headerDataChanged(Qt::Vertical, 0, qMax(0, rowCount() - 1));
    });
    connect(cursor, &TableCursor::rowAboutToBeInserted, this,
            [this](int row) { beginInsertRows({}, row, row); });
    connect(cursor, &TableCursor::rowInserted, this, [this](int) { endInsertRows(); });
    // A field write refreshes the whole row across all of the model's columns.
    connect(cursor, &TableCursor::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
}

int TableCursorModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_cursor->rowCount();
}

int TableCursorModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TableCursorModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    // Model columns are mapped to cursor fields by name on each call. A field the table lacks
    // shows as empty, and only the display and tooltip roles carry data.
    const int c = m_cursor->fieldIndex(m_columns.value(index.column()).field);
    if (c < 0)
        return {};
    return m_cursor->valueAt(index.row(), c);
}

QVariant TableCursorModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return m_columns.value(section).header;
}

} // namespace hoshi
