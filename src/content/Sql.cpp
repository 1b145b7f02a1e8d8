/*
 * Wraps SQLite (with SQLCipher keying) in RAII types. Database owns one connection, Statement
 * holds a prepared statement plus a pointer to its Database, and Transaction begins an immediate
 * transaction that is rolled back unless committed. Every engine failure becomes a DbError whose
 * Cause is derived by causeOf and whose file is kept for the caller. copyTable and replaceTable
 * rebuild a table in another database from its column names and reduced types, then copy its rows
 * through one reused insert statement. A Database must outlive the Statements and Transactions
 * made on it.
 */
#include "content/Sql.h"

#include "content/DESCrypt.h"

#include <QFileInfo>

#include <gcrypt.h>
#include <sqlite3.h>

#include <utility>

namespace hoshi {

// Doubling embedded quotes keeps any name a single identifier: a"b becomes "a""b".
QString quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

namespace {

// SQLCipher runs PBKDF2 over a passphrase on every open, which costs tens of milliseconds;
// clip databases are reopened for every lookup. The password is therefore hashed once
// (SHA-256) and given to the engine as a raw 256-bit key.
QByteArray rawKey(const QByteArray &password)
{
    // libgcrypt must be initialised before the hash call below.
    ensureCryptoInitialised();
    QByteArray digest(32, '\0');
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), password.constData(), size_t(password.size()));
    // The SQLCipher raw-key literal takes the form x'<64 hex digits>'.
    return "x'" + digest.toHex().toUpper() + "'";
}

} // namespace

// The message is stored as UTF-8 in what(). The cause and file travel alongside it.
DbError::DbError(const QString &message, Cause cause, const QString &file)
    : std::runtime_error(message.toUtf8().toStdString()), m_cause(cause), m_file(file)
{}

DbError::Cause DbError::causeOf(int engineCode, const QString &engineMessage)
{
    // Masking reduces extended codes to their primary code. For example, SQLITE_IOERR_READ (266)
    // masks to SQLITE_IOERR (10).
    switch (engineCode & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Cause::Damaged;
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_NOLFS:
        return Cause::DiskIo;
    case SQLITE_ERROR:
        // Only these two message prefixes turn a generic error into Incomplete; any other message
        // stays Other.
        if (engineMessage.startsWith(QLatin1String("no such table"))
            || engineMessage.startsWith(QLatin1String("no such column")))
            return Cause::Incomplete;
        return Cause::Other;
    default:
        return Cause::Other;
    }
}

// --- Database ---------------------------------------------------------------------------

Database::Database(const QString &file, Mode mode, const QByteArray &password, const QString &label)
    : m_file(file), m_label(label.isEmpty() ? file : label)
{
    // Existence is checked before opening, because the engine would create a missing file only in
    // ReadWriteCreate mode. This check lets a missing file report the Missing cause.
    if (mode != Mode::ReadWriteCreate && !QFileInfo::exists(file))
        throw DbError(QStringLiteral("数据文件 %1 不存在").arg(m_label), DbError::Cause::Missing, m_file);

    // FULLMUTEX serialises access to this connection across threads.
    int flags = SQLITE_OPEN_FULLMUTEX;
    switch (mode) {
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::ReadWriteCreate:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    }
    const QByteArray path = file.toUtf8();
    const int rc = sqlite3_open_v2(path.constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A null handle means the engine could not even allocate the connection.
        const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("内存不足");
        const int code = m_db ? sqlite3_extended_errcode(m_db) : rc;
        // The engine can hand back a handle even when the open fails, so it is closed before
        // throwing.
        close();
        throw DbError(QStringLiteral("数据文件 %1 无法打开：%2").arg(m_label, why),
                      DbError::causeOf(code, why), m_file);
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(m_db, 2000);
    if (!password.isEmpty()) {
        const QByteArray key = rawKey(password);
        // The key must be set before the first read. An empty password leaves the file read as
        // plain SQLite.
        sqlite3_key(m_db, key.constData(), int(key.size()));
    }
    // The engine accepts any key; the first read of the schema tells whether it fits.
    const int check = sqlite3_exec(m_db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) {
        // The error code and message are read before close(), which discards the handle they come
        // from.
        const int code = sqlite3_extended_errcode(m_db) & 0xff;
        const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
        close();
        const bool damaged = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        if (!damaged)
            throw DbError(QStringLiteral("数据文件 %1 无法打开：%2").arg(m_label, why),
                          DbError::causeOf(code, why), m_file);
        // Only a keyed file can be refused for its password; a plain file is simply damaged.
        throw DbError(password.isEmpty()
                          ? QStringLiteral("数据文件 %1 已损坏，不是可用的数据库文件").arg(m_label)
                          : QStringLiteral("数据文件 %1 无法打开：密码错误或文件已损坏").arg(m_label),
                      DbError::Cause::Damaged, m_file);
    }
}

Database Database::memory(const QString &label)
{
    // The object is default-constructed and then filled in. fail() uses the ":memory:" name to
    // leave the file out of its errors.
    Database db;
    db.m_file = QStringLiteral(":memory:");
    db.m_label = label;
    if (sqlite3_open_v2(":memory:", &db.m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr)
        != SQLITE_OK) {
        db.close();
        throw DbError(QStringLiteral("内存数据库 %1 无法打开").arg(label));
    }
    return db;
}

Database::~Database()
{
    close();
}

Database::Database(Database &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_file(std::move(other.m_file)),
      m_label(std::move(other.m_label))
{}

Database &Database::operator=(Database &&other) noexcept
{
    // The self-move guard prevents close() from closing the handle that is about to be kept.
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_file = std::move(other.m_file);
        m_label = std::move(other.m_label);
    }
    return *this;
}

void Database::close()
{
    if (m_db) {
        // close_v2 defers the real close until any outstanding statements are finalized.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// Always throws. The message combines the label, the step that failed and the engine's last
// message.
void Database::fail(const QString &what) const
{
    const QString why = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("数据库未打开");
    // Without a handle, SQLITE_OK maps to Cause::Other.
    const int code = m_db ? sqlite3_extended_errcode(m_db) : SQLITE_OK;
    const bool onFile = m_file != QLatin1String(":memory:");
    throw DbError(QStringLiteral("数据库 %1：%2：%3").arg(m_label, what, why), DbError::causeOf(code, why),
                  onFile ? m_file : QString());
}

// Runs every statement of the script in order and discards any rows they return. The first failure
// throws, and later statements are not run.
void Database::exec(const QString &script)
{
    if (!m_db)
        fail(QStringLiteral("执行"));
    const QByteArray sql = script.toUtf8();
    const char *tail = sql.constData();
    const char *end = tail + sql.size();
    while (tail < end) {
        sqlite3_stmt *stmt = nullptr;
        const char *next = nullptr;
        if (sqlite3_prepare_v2(m_db, tail, int(end - tail), &stmt, &next) != SQLITE_OK)
            fail(QStringLiteral("语句 “%1”").arg(QString::fromUtf8(tail, int(end - tail)).trimmed()));
        tail = next;
        if (!stmt)
            continue; // only blanks or comments
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        // The text is copied before finalize frees the statement that owns it.
        const QString text = QString::fromUtf8(sqlite3_sql(stmt));
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE)
            fail(QStringLiteral("语句 “%1”").arg(text));
    }
}

bool Database::tableExists(const QString &table)
{
    Statement st(*this,
                 QStringLiteral("select 1 from sqlite_master where type='table' and name=:t collate nocase"));
    st.bindText(QStringLiteral("t"), table);
    return st.step();
}

void Database::dropTable(const QString &table)
{
    // "if exists" makes dropping an absent table a no-op.
    exec(QStringLiteral("drop table if exists ") + quoteIdentifier(table));
}

QStringList Database::columnNames(const QString &table)
{
    Statement st(*this,
                 QStringLiteral("select * from ") + quoteIdentifier(table) + QStringLiteral(" limit 0"));
    QStringList names;
    for (int i = 0; i < st.columnCount(); ++i)
        names << st.columnName(i);
    return names;
}

qint64 Database::lastInsertRowId() const
{
    // Returns 0 when there is no open connection.
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

// --- Transaction ------------------------------------------------------------------------

Transaction::Transaction(Database &db) : m_db(db)
{
    // "immediate" takes the write lock now, so a busy database fails here, after the busy timeout,
    // rather than in the middle of the transaction.
    m_db.exec(QStringLiteral("begin immediate"));
}

Transaction::~Transaction()
{
    // Rolls back when the transaction is destroyed without a commit, for example during an
    // exception. Errors are ignored because this is a destructor.
    if (!m_done && m_db.handle())
        sqlite3_exec(m_db.handle(), "rollback", nullptr, nullptr, nullptr);
}

void Transaction::commit()
{
    m_db.exec(QStringLiteral("commit"));
    // m_done is set only after commit succeeds; if commit throws, the destructor still rolls back.
    m_done = true;
}

// --- Statement --------------------------------------------------------------------------

Statement::Statement(Database &db, const QString &sql) : m_db(&db), m_sql(sql)
{
    if (!db.handle())
        db.fail(QStringLiteral("语句 “%1”").arg(sql));
    const QByteArray text = sql.toUtf8();
    // SQL that is only blanks or comments yields a null statement, which is treated as a failure
    // too.
    if (sqlite3_prepare_v2(db.handle(), text.constData(), int(text.size()), &m_stmt, nullptr) != SQLITE_OK
        || !m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        db.fail(QStringLiteral("语句 “%1”").arg(sql));
    }
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(other.m_db), m_stmt(std::exchange(other.m_stmt, nullptr)), m_sql(std::move(other.m_sql))
{}

void Statement::check(int rc, const char *what) const
{
    if (rc != SQLITE_OK)
        m_db->fail(QStringLiteral("%1（%2）").arg(QString::fromLatin1(what), m_sql));
}

bool Statement::hasParameter(const QString &name) const
{
    // Both "t" and ":t" are accepted; an unknown name gives false here rather than throwing.
    QString n = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    return sqlite3_bind_parameter_index(m_stmt, n.toUtf8().constData()) > 0;
}

int Statement::parameterIndex(const QString &name) const
{
    QString n = name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name;
    const int index = sqlite3_bind_parameter_index(m_stmt, n.toUtf8().constData());
    // Index 0 means the statement has no such parameter. The bind methods throw for it, unlike
    // hasParameter.
    if (index <= 0)
        throw DbError(QStringLiteral("数据库 %1：参数 %2 不存在（%3）").arg(m_db->label(), n, m_sql));
    return index;
}

void Statement::bindText(const QString &name, const QString &value)
{
    const QByteArray v = value.toUtf8();
    // SQLITE_TRANSIENT makes the engine copy the bytes, since v is destroyed when this method
    // returns.
    check(sqlite3_bind_text(m_stmt, parameterIndex(name), v.constData(), int(v.size()), SQLITE_TRANSIENT),
          "bind");
}

void Statement::bindBlob(const QString &name, const QByteArray &value)
{
    // A zero-length blob stays a blob, not NULL.
    check(sqlite3_bind_blob(m_stmt, parameterIndex(name), value.isEmpty() ? "" : value.constData(),
                            int(value.size()), SQLITE_TRANSIENT),
          "bind");
}

void Statement::bindInt(const QString &name, qint64 value)
{
    check(sqlite3_bind_int64(m_stmt, parameterIndex(name), value), "bind");
}

void Statement::bindNull(const QString &name)
{
    check(sqlite3_bind_null(m_stmt, parameterIndex(name)), "bind");
}

void Statement::bind(const QString &name, const QVariant &value)
{
    // Null variants, such as a null QString, are bound as SQL NULL.
    if (!value.isValid() || value.isNull()) {
        bindNull(name);
        return;
    }
    // Integer-like types, including Bool as 0/1, bind as 64-bit integers. Blobs stay blobs, and
    // anything else, such as QString or dates, is bound as its text.
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        bindBlob(name, value.toByteArray());
        break;
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        bindInt(name, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        check(sqlite3_bind_double(m_stmt, parameterIndex(name), value.toDouble()), "bind");
        break;
    default:
        bindText(name, value.toString());
        break;
    }
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement is reset before fail() throws.
    sqlite3_reset(m_stmt);
    m_db->fail(QStringLiteral("语句 “%1”").arg(m_sql));
}

void Statement::reset()
{
    // reset rewinds the statement but keeps its bindings.
    sqlite3_reset(m_stmt);
}

void Statement::run()
{
    while (step()) {
    }
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int index) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, index));
}

int Statement::columnIndex(const QString &name) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int Statement::requireColumn(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw DbError(QStringLiteral("数据库 %1：字段 %2 不存在（%3）").arg(m_db->label(), name, m_sql));
    return i;
}

bool Statement::isNull(int index) const
{
    return sqlite3_column_type(m_stmt, index) == SQLITE_NULL;
}

QString Statement::text(int index) const
{
    // The text pointer is null for SQL NULL. The byte count is read after it, so it measures the
    // UTF-8 form.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, index));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(m_stmt, index)) : QString();
}

QByteArray Statement::blob(int index) const
{
    const auto *p = static_cast<const char *>(sqlite3_column_blob(m_stmt, index));
    return p ? QByteArray(p, sqlite3_column_bytes(m_stmt, index)) : QByteArray();
}

qint64 Statement::integer(int index) const
{
    return sqlite3_column_int64(m_stmt, index);
}

QVariant Statement::value(int index) const
{
    // Each value keeps its stored type: integer, real, blob, NULL (an invalid QVariant) or text,
    // which the default branch covers.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, index));
    case SQLITE_BLOB:
        return QVariant(blob(index));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(index));
    }
}

// --- copy -------------------------------------------------------------------------------

namespace {

// A column's declared type reduced to one of a few fixed words, so that no text read from
// a file ever becomes part of the SQL that is run.
QString safeColumnType(const QString &declared, bool primaryKey)
{
    // The checks run in the same order as SQLite's affinity rules. For example, "BIGINT" becomes
    // INTEGER, "VARCHAR(20)" becomes VARCHAR, "" becomes BLOB, "DOUBLE" becomes REAL and "DECIMAL"
    // becomes NUMERIC.
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return primaryKey ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT") : QStringLiteral("INTEGER");
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB"))
        || t.contains(QLatin1String("TEXT")) || t.contains(QLatin1String("STRING")))
        return QStringLiteral("VARCHAR");
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return QStringLiteral("BLOB");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA"))
        || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("REAL");
    return QStringLiteral("NUMERIC");
}

} // namespace

void copyTable(Database &from, const QString &table, Database &to, const QString &newName)
{
    // If replaceTable throws, the destination rolls back, so the old table survives and no partial
    // copy is left.
    Transaction tx(to);
    replaceTable(from, table, to, newName);
    tx.commit();
}

// replaceTable opens no transaction of its own; the caller decides whether to wrap it in one.
void replaceTable(Database &from, const QString &table, Database &to, const QString &newName)
{
    // The new table is made from the column names and reduced types of the old one; the
    // CREATE text stored in the file is never run (a file may hold any text there).
    Statement exists(
        from, QStringLiteral("select name from sqlite_master where type='table' and name=:t collate nocase"));
    exists.bindText(QStringLiteral("t"), table);
    if (!exists.step())
        throw DbError(QStringLiteral("数据库 %1：表 %2 不存在").arg(from.label(), table));
    Statement info(from, QStringLiteral("pragma table_info(") + quoteIdentifier(table) + QLatin1Char(')'));
    QStringList columns;
    int primaryKeys = 0;
    std::vector<std::pair<QString, QString>> declared; // name, type
    std::vector<bool> keys;
    while (info.step()) {
        declared.emplace_back(info.text(1), info.text(2));
        keys.push_back(info.integer(5) > 0);
        primaryKeys += info.integer(5) > 0 ? 1 : 0;
    }
    if (declared.empty())
        throw DbError(QStringLiteral("数据库 %1：表 %2 的结构无法复制").arg(from.label(), table));
    // The primary key is kept only when a single column forms it. Columns of a composite key get
    // plain types and no key constraint.
    for (size_t i = 0; i < declared.size(); ++i)
        columns << quoteIdentifier(declared[i].first) + QLatin1Char(' ')
                       + safeColumnType(declared[i].second, keys[i] && primaryKeys == 1);
    const QString create = QStringLiteral("create table %1 (%2)")
                               .arg(quoteIdentifier(newName), columns.join(QStringLiteral(", ")));

    Statement rows(from, QStringLiteral("select * from ") + quoteIdentifier(table)
                             + QStringLiteral(" order by rowid"));
    const int n = rows.columnCount();
    QStringList params;
    for (int i = 0; i < n; ++i)
        params << QStringLiteral(":p%1").arg(i);

    // Any existing table of the new name is dropped first, so the copy replaces it.
    to.dropTable(newName);
    to.exec(create);
    Statement insert(
        to, QStringLiteral("insert into %1 values (%2)").arg(quoteIdentifier(newName), params.join(',')));
    while (rows.step()) {
        for (int i = 0; i < n; ++i)
            insert.bind(params[i], rows.value(i));
        insert.run();
        // The reset lets the same insert run again; every parameter is rebound for each row.
        insert.reset();
    }
}

} // namespace hoshi
