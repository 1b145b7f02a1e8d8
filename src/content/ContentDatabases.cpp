/*
 * Keeps one program-wide registry that maps database names to open Database objects, opening each
 * on its first request as its schema entry says: in memory when it has no file, created and
 * page-checked when writable, and read-only otherwise, with the content password when the entry
 * asks for one. The password and the word and text keys come from deciphering values of
 * data/Content.ini, and both field keys must match their stored check values before any of the
 * three is kept. A writable store that fails its check is renamed aside and created again, leaving
 * a notice that takeStoreNotice() hands out once.
 */
#include "content/ContentDatabases.h"

#include "content/DESCrypt.h"
#include "content/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <utility>

namespace hoshi {

namespace {

// Reads the [Content] section of data/Content.ini by hand: values are printable ASCII and
// may hold any character an INI parser would give a meaning of its own.
QHash<QString, QString> readContentIni(const QString &path, const QString &label)
{
    QFile file(path);
    // The cause given to DbError tells a file that does not exist from one that exists but cannot
    // be opened.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("数据文件 %1 不存在或无法读取").arg(label),
                      QFileInfo::exists(path) ? DbError::Cause::DiskIo : DbError::Cause::Missing, path);
    QHash<QString, QString> values;
    QString section;
    while (!file.atEnd()) {
        // Each line is trimmed first, so trailing spaces never reach a value, while spaces right
        // after '=' stay in it.
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Keys are stored as "section/name": "PasswordKey=..." under [Content] becomes
            // "Content/PasswordKey", the form the contentini constants use; a line before any
            // section gets "/name".
            section = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // eq > 0 skips lines without '=' and lines with an empty name; the value is everything
        // after the first '=', further '=' included, and a repeated key replaces the earlier
        // value.
        if (eq > 0)
            values.insert(section + QLatin1Char('/') + line.left(eq).trimmed(), line.mid(eq + 1));
    }
    return values;
}

// Opens a writable database and checks its pages, so that damage shows here and not in the
// middle of a save.
std::shared_ptr<Database> openChecked(const QString &path, const QString &label)
{
    // ReadWriteCreate makes the file when it is missing, with no password.
    auto db = std::make_shared<Database>(path, Database::Mode::ReadWriteCreate, QByteArray(), label);
    Statement check(*db, QStringLiteral("pragma quick_check"));
    // quick_check yields a first row "ok" when it finds nothing wrong; no row or any other text
    // counts as damage, and the Damaged cause is what lets openStore move the file aside.
    if (!check.step() || check.text(0) != QLatin1String("ok"))
        throw DbError(QStringLiteral("数据文件 %1 已损坏").arg(label), DbError::Cause::Damaged);
    return db;
}

// Renames a damaged file (and a journal left beside it) to "<name>.damaged-<date>-<time>".
QString moveAside(const QString &path, const QString &label)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".damaged-") + stamp;
    // A second move within the same second gets "-2", then "-3" and so on, until the name is free.
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    // A failed rename throws a DbError given no cause, which openStore does not catch.
    if (!QFile::rename(path, aside))
        throw DbError(QStringLiteral("数据文件 %1 已损坏，也无法改名保留（%2）").arg(label, path));
    const QString journal = path + QStringLiteral("-journal");
    if (QFileInfo::exists(journal))
        QFile::rename(journal, aside + QStringLiteral("-journal"));
    return aside;
}

} // namespace

QString keyCheckValue(const QString &key)
{
    // The UTF-8 key is hashed behind a fixed prefix; only the first 8 bytes are kept, as 16
    // lowercase hex digits, and loadKeys compares them ignoring case.
    const QByteArray hash =
        QCryptographicHash::hash("hoshi field key:" + key.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.left(8).toHex());
}

ContentDatabases &ContentDatabases::instance()
{
    // A function-local static, built on the first call and shared by every later one.
    static ContentDatabases registry;
    return registry;
}

void ContentDatabases::configure()
{
    if (m_configured)
        return;
    m_entries = schema::databaseFiles();
    m_configured = true;
}

const ContentDatabases::Entry &ContentDatabases::entry(const QString &name) const
{
    // Linear search ignoring case; the first matching entry wins, and an unknown name throws.
    for (const Entry &e : m_entries)
        if (e.databaseName.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    throw DbError(QStringLiteral("数据库 %1 未配置").arg(name));
}

QString ContentDatabases::filePath(const QString &name) const
{
    const Entry &e = entry(name);
    if (e.file.isEmpty())
        return {};
    // Writable entries resolve through writablePath and all others through programPath.
    return e.writable ? writablePath(e.file) : programPath(e.file);
}

Database &ContentDatabases::database(const QString &name)
{
    if (!m_configured)
        configure();
    const Entry &e = entry(name);
    // The map is keyed by the entry's own spelling, so "grammar" and "GRAMMAR" share one open
    // Database.
    if (auto it = m_open.constFind(e.databaseName); it != m_open.constEnd())
        return **it;

    std::shared_ptr<Database> db;
    if (e.file.isEmpty()) {
        db = std::make_shared<Database>(Database::memory(e.databaseName));
    } else {
        const QString path = filePath(e.databaseName);
        const QString label = QString(e.file).replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (e.writable) {
            // The parent folder is made before the store can be created in it.
            QDir().mkpath(QFileInfo(path).absolutePath());
            db = openStore(path, label);
        } else {
            // Read-only files are never created: a missing one throws with the Missing cause and
            // its path.
            if (!QFileInfo::exists(path))
                throw DbError(QStringLiteral("数据文件 %1 不存在").arg(label), DbError::Cause::Missing, path);
            QByteArray password;
            if (e.protectedByPassword) {
                // Keys are read only for password-protected files, and loadKeys may throw before
                // anything is opened.
                loadKeys();
                password = m_password;
            }
            db = std::make_shared<Database>(path, Database::Mode::ReadOnly, password, label);
        }
    }
    // The registry's shared_ptr keeps the Database alive; the returned reference stays valid while
    // this entry remains in m_open.
    m_open.insert(e.databaseName, db);
    return *db;
}

std::shared_ptr<Database> ContentDatabases::openStore(const QString &path, const QString &label)
{
    try {
        return openChecked(path, label);
    } catch (const DbError &e) {
        // Only damage leads to moving the file; a missing, unreadable or otherwise failing file
        // rethrows unchanged.
        if (!e.damaged())
            throw;
    }
    const QString aside = moveAside(path, label);
    // Opens a new file at the old path; if this also fails, the exception goes out and no notice
    // is set.
    auto db = openChecked(path, label);
    m_storeNotice = QStringLiteral("未学完单词的记录文件 %1 已损坏，无法读取。\n原文件已改名为 %2 保留，"
                                   "并已建立新的记录文件；上次未学完的单词不能接着学习。")
                        .arg(label, QDir::toNativeSeparators(aside));
    return db;
}

QString ContentDatabases::takeStoreNotice()
{
    // Returns the notice and leaves it empty, so a second call gives an empty string.
    return std::exchange(m_storeNotice, QString());
}

bool ContentDatabases::isOpen(const QString &name) const
{
    for (auto it = m_open.constBegin(); it != m_open.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ContentDatabases::close(const QString &name)
{
    for (auto it = m_open.begin(); it != m_open.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) {
            // Dropping the entry releases the registry's shared_ptr; references handed out by
            // database() must not be used after this.
            m_open.erase(it);
            return;
        }
    }
}

void ContentDatabases::closeAll()
{
    m_open.clear();
    // Clearing the keys makes the next loadKeys read Content.ini again.
    m_keysLoaded = false;
    m_password.clear();
    m_wordKey.clear();
    m_textKey.clear();
}

void ContentDatabases::loadKeys()
{
    if (m_keysLoaded)
        return;
    const QString label = QString(contentini::File).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QHash<QString, QString> ini = readContentIni(programPath(contentini::File), label);
    // Deciphers the hex value under cipherKey with the key stored under keyKey; an empty
    // ciphertext or an empty result throws Damaged, pointing at Content.ini.
    auto derive = [&](const QString &cipherKey, const QString &keyKey) {
        const QString cipher = ini.value(cipherKey);
        const QString key = ini.value(keyKey);
        const QByteArray plain = DecryptHexString(cipher.toLatin1(), key.toLatin1());
        if (cipher.isEmpty() || plain.isEmpty())
            throw DbError(QStringLiteral("数据文件 %1 缺少或损坏：%2").arg(label, cipherKey),
                          DbError::Cause::Damaged, programPath(contentini::File));
        return plain;
    };
    // Derived in this order, so the first bad entry is the one named in the error.
    const QByteArray password = derive(contentini::PasswordCipher, contentini::PasswordKey);
    const QString wordKey = QString::fromLatin1(derive(contentini::WordKeyCipher, contentini::WordKeyKey));
    const QString textKey = QString::fromLatin1(derive(contentini::TextKeyCipher, contentini::TextKeyKey));
    // A wrong key deciphers every word into garbage without any error: check it first.
    auto check = [&](const QString &key, const QString &checkName, const QString &what) {
        // The stored check value is trimmed and compared ignoring case; the error names it without
        // its section, e.g. "WordKeyCheck".
        if (ini.value(checkName).trimmed().compare(keyCheckValue(key), Qt::CaseInsensitive) != 0)
            throw DbError(QStringLiteral("数据文件 %1 中的%2密钥不正确（与校验值 %3 不符），"
                                         "单词和课文无法正确显示。请重新安装课程数据。")
                              .arg(label, what, checkName.section(QLatin1Char('/'), 1)));
    };
    check(wordKey, contentini::WordKeyCheck, QStringLiteral("单词"));
    check(textKey, contentini::TextKeyCheck, QStringLiteral("课文"));
    // Members are set only after all three derivations and both checks pass, so a failure leaves
    // m_keysLoaded false and the next call tries again.
    m_password = password;
    m_wordKey = wordKey;
    m_textKey = textKey;
    m_keysLoaded = true;
}

QString ContentDatabases::wordKey()
{
    loadKeys();
    return m_wordKey;
}

QString ContentDatabases::textKey()
{
    loadKeys();
    return m_textKey;
}

} // namespace hoshi
