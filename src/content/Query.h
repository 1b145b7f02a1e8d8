#pragma once
// A query over one named database: SQL set line by line, named parameters (":dept1"), and a
// cursor over the result rows, which are read completely on open (the tables are small).
// A script of several statements separated by ';' runs in order; the rows of the last
// statement that returns columns become the result (used to rebuild working tables).

#include "content/Sql.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace hoshi {

class Query
{
public:
    Query() = default;
    explicit Query(const QString &databaseName) : m_databaseName(databaseName) {}

    void setDatabaseName(const QString &name) { m_databaseName = name; }
    QString databaseName() const { return m_databaseName; }
    // Use this connection instead of looking the name up in ContentDatabases.
    void setDatabase(Database *db) { m_database = db; }

    QStringList &sql() { return m_sql; } // lines, joined by newlines on open
    void setSql(const QStringList &lines) { m_sql = lines; }
    void setParam(const QString &name, const QVariant &value); // "dept1" or ":dept1"
    void clearParams() { m_params.clear(); }

    // The three shapes the frames use; the value goes into parameter dept1.
    void selectExact(const QString &table, const QString &lesson);      // Where Lesson=:dept1
    void selectContaining(const QString &table, const QString &lesson); // Where Lesson like '%'||:dept1||'%'
    void selectSoundCode(const QString &table, const QString &code);    // Where SoundCode=:dept1

    void open(); // throws DbError
    void close();
    bool isOpen() const { return m_open; }

    int recordCount() const { return int(m_rows.size()); }
    int recNo() const { return m_rows.isEmpty() ? 0 : m_pos + 1; } // 1-based, 0 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    void first();
    void last();
    void next();
    void prior();
    void moveBy(int distance);
    void moveTo(int recNo);

    QStringList fieldNames() const { return m_columns; }
    bool hasField(const QString &name) const;
    // Fields of the current record by name (case-insensitive); throws DbError for an unknown name.
    QVariant field(const QString &name) const;
    QString fieldText(const QString &name) const;
    QByteArray fieldBlob(const QString &name) const;
    bool fieldIsNull(const QString &name) const;

private:
    int columnOf(const QString &name) const;
    void setPos(int pos);

    QString m_databaseName;
    Database *m_database = nullptr;
    QStringList m_sql;
    QHash<QString, QVariant> m_params;
    bool m_open = false;
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;
};

} // namespace hoshi
