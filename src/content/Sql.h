#pragma once
// Thin RAII layer over the SQLCipher C API: a database connection, prepared statements with
// named parameters, multi-statement scripts and table helpers (exists, drop, copy between
// databases). Every failure throws DbError with a message that names the database file.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <stdexcept>

struct sqlite3;
struct sqlite3_stmt;

namespace hoshi {

// Error of the database layer; what() is UTF-8, message() the same text as QString (with
// the engine's own words). cause() and file() tell a learner's message what is wrong where.
class DbError : public std::runtime_error
{
public:
    enum class Cause {
        Other,
        Damaged,    // the file is not a database or its contents are corrupt
        Incomplete, // a table or column the program needs is not in the file
        DiskIo,     // reading or writing the file failed (disk error, disk full, no permission)
        Missing,    // the file does not exist
    };
    explicit DbError(const QString &message, Cause cause = Cause::Other, const QString &file = {});
    QString message() const { return QString::fromUtf8(what()); }
    bool damaged() const { return m_cause == Cause::Damaged; }
    Cause cause() const { return m_cause; }
    // The path of the database file concerned; empty when none (the in-memory database).
    QString file() const { return m_file; }

    // The cause of an engine result code (primary or extended) and its message.
    static Cause causeOf(int engineCode, const QString &engineMessage);

private:
    Cause m_cause;
    QString m_file;
};

// One open connection (a file or the in-memory database). Move-only; closes on destruction.
class Database
{
public:
    enum class Mode {
        ReadOnly,        // the file must exist; never written
        ReadWrite,       // the file must exist
        ReadWriteCreate, // created (empty) when missing
    };

    Database() = default;
    // Opens `file`; with a non-empty password the file is keyed and checked by a first
    // statement, so that a wrong password or a damaged file fails here and not later.
    // `label` names the database in error messages (default: the file path).
    Database(const QString &file, Mode mode, const QByteArray &password = {}, const QString &label = {});
    static Database memory(const QString &label = QStringLiteral("MEMORY"));
    ~Database();
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    bool isOpen() const { return m_db != nullptr; }
    void close();
    sqlite3 *handle() const { return m_db; }
    QString fileName() const { return m_file; }
    QString label() const { return m_label; }

    // Runs a script of one or more statements separated by ';' (rows are discarded).
    void exec(const QString &script);
    bool tableExists(const QString &table);
    void dropTable(const QString &table); // no error when the table does not exist
    QStringList columnNames(const QString &table);
    qint64 lastInsertRowId() const;

    // Throws DbError "<what>: <engine message>" naming this database.
    [[noreturn]] void fail(const QString &what) const;

private:
    sqlite3 *m_db = nullptr;
    QString m_file;
    QString m_label;
};

// RAII transaction: begins in the constructor, rolls back on destruction unless committed.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    void commit();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

private:
    Database &m_db;
    bool m_done = false;
};

// One prepared statement. Parameters are bound by name (":dept1" or "dept1"); columns are
// read by name (case-insensitive) or index. Move-only.
class Statement
{
public:
    Statement(Database &db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&) = delete;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    void bindText(const QString &name, const QString &value);
    void bindBlob(const QString &name, const QByteArray &value);
    void bindInt(const QString &name, qint64 value);
    void bindNull(const QString &name);
    // Null QVariant -> NULL, QByteArray -> blob, integral types -> integer, else text.
    void bind(const QString &name, const QVariant &value);
    bool hasParameter(const QString &name) const;

    bool step();  // true while a row is available
    void reset(); // ready to run again; bindings are kept
    void run();   // steps to the end

    int columnCount() const;
    QString columnName(int index) const;
    int columnIndex(const QString &name) const; // -1 when absent
    bool isNull(int index) const;
    QString text(int index) const;
    QByteArray blob(int index) const;
    qint64 integer(int index) const;
    QVariant value(int index) const; // typed by the stored value; NULL -> invalid QVariant

    bool isNull(const QString &name) const { return isNull(requireColumn(name)); }
    QString text(const QString &name) const { return text(requireColumn(name)); }
    QByteArray blob(const QString &name) const { return blob(requireColumn(name)); }
    qint64 integer(const QString &name) const { return integer(requireColumn(name)); }

private:
    int requireColumn(const QString &name) const;
    int parameterIndex(const QString &name) const;
    void check(int rc, const char *what) const;

    Database *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_sql;
};

// `name` as an SQL identifier: in double quotes, with each double quote inside doubled.
QString quoteIdentifier(const QString &name);

// Copies `table` of `from` with its schema and rows into `to` as `newName`, replacing a
// table of that name there. Runs in one transaction on the target: a failure leaves the
// previous table untouched.
void copyTable(Database &from, const QString &table, Database &to, const QString &newName);
// The same inside a transaction the caller holds on `to`.
void replaceTable(Database &from, const QString &table, Database &to, const QString &newName);

} // namespace hoshi
