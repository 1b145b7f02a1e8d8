#pragma once
// Live, editable cursor over one table of a database (the working tables of the frames):
// rows in insertion (rowid) order, a current row, moves, delete, append and field writes
// that go straight through to the SQL table by rowid. afterScroll() is emitted whenever the
// current row changes (also on open when not empty, after delete and after append).
// TableCursorModel shows a cursor in a QTableView.

#include "content/Sql.h"

#include <QAbstractTableModel>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace hoshi {

class TableCursor : public QObject
{
    Q_OBJECT
public:
    // `databaseName` is looked up in ContentDatabases at open().
    TableCursor(const QString &databaseName, const QString &table, QObject *parent = nullptr);
    TableCursor(Database &db, const QString &table, QObject *parent = nullptr);

    QString tableName() const { return m_table; }
    void setTableName(const QString &table); // closes the cursor
    Database &database() const;

    void open(); // reads the rows; throws DbError when the table is missing
    void close();
    void refresh(); // reread, keeping the record number where possible
    bool isOpen() const { return m_open; }
    bool exists() const;
    void drop(); // closes the cursor and drops the table

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_rows.isEmpty() ? 0 : m_pos + 1; }   // 1-based, 0 when empty
    int currentRow() const { return m_rows.isEmpty() ? -1 : m_pos; } // 0-based
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    void moveTo(int recNo); // 1-based; clamped to the rows

    QStringList fieldNames() const { return m_columns; }
    int fieldIndex(const QString &name) const; // case-insensitive, -1 when absent
    // Current row; throw DbError for an unknown field or when there is no current row.
    QVariant value(const QString &field) const;
    QString text(const QString &field) const { return value(field).toString(); }
    bool isNull(const QString &field) const { return value(field).isNull(); }
    void setValue(const QString &field, const QVariant &value);
    // Any row, 0-based.
    QVariant valueAt(int row, int column) const;
    QVariant valueAt(int row, const QString &field) const;
    void setValueAt(int row, const QString &field, const QVariant &value);

    // Deletes the current row; the next row becomes current (the previous one at the end).
    void deleteCurrent();
    // Appends a row (fields by name; missing fields get their default) and makes it current.
    void append(const QVariantMap &values);

signals:
    void afterScroll();
    void aboutToReset();               // before the rows are reread or dropped
    void reset();                      // rows reread or cursor closed
    void rowAboutToBeRemoved(int row); // 0-based
    void rowRemoved(int row);
    void rowAboutToBeInserted(int row);
    void rowInserted(int row);
    void rowChanged(int row); // a field value of the row was written

private:
    Database &db() const;
    void setPos(int pos, bool notify);
    void requireRow() const;

    QString m_databaseName;
    Database *m_database = nullptr;
    QString m_table;
    bool m_open = false;
    QStringList m_columns;
    QVector<qint64> m_rowIds;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;
};

// Table model over a TableCursor for QTableView: the caller chooses the fields and their
// header texts; the vertical header shows row numbers 1..N.
class TableCursorModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString header;
    };
    TableCursorModel(TableCursor *cursor, const QList<Column> &columns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    TableCursor *cursor() const { return m_cursor; }

private:
    TableCursor *m_cursor;
    QList<Column> m_columns;
};

} // namespace hoshi
