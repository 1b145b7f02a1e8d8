#pragma once
// Program-wide registry of the named content databases. Configured once at start-up;
// each database is opened on its first use by name and stays open until closed. The
// content password and the word and text keys are derived from data/Content.ini.

#include "content/CourseSchema.h"
#include "content/Sql.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

namespace hoshi {

class ContentDatabases
{
public:
    // The database files of the course schema (schema::databaseFiles()).
    using Entry = schema::DatabaseFile;

    static ContentDatabases &instance();

    // Registers the ten databases. Calling it again is harmless.
    void configure();
    bool isConfigured() const { return m_configured; }
    QList<Entry> entries() const { return m_entries; }

    // The open database of that name, opened on first use. Throws DbError naming the file
    // when it is missing, unreadable or the password does not fit. Content files are opened
    // read-only and never created; data/TempDB.dat is created when missing (in the per-user
    // folder when the program folder is not writable).
    // The reference stays valid until close(name) or closeAll(); do not keep it beyond.
    Database &database(const QString &name);
    bool isOpen(const QString &name) const;
    void close(const QString &name);
    // Closes every database (also MEMORY) and forgets the derived keys, so that the next use
    // reads the program folder again. For tests and shutdown.
    void closeAll();

    // Absolute path of a database's file (empty for MEMORY).
    QString filePath(const QString &name) const;

    // A writable store found damaged on opening is renamed aside (kept, its name given the
    // date and time) and started afresh; this returns, once, the learner's note about it.
    QString takeStoreNotice();

    // Keys for DecodeJapaneseField/DecodeChineseField: word fields of DanCi, sentences of KeWen.
    QString wordKey();
    QString textKey();

private:
    ContentDatabases() = default;
    const Entry &entry(const QString &name) const;
    void loadKeys();
    std::shared_ptr<Database> openStore(const QString &path, const QString &label);

    bool m_configured = false;
    QList<Entry> m_entries;
    QHash<QString, std::shared_ptr<Database>> m_open;
    bool m_keysLoaded = false;
    QByteArray m_password;
    QString m_wordKey;
    QString m_textKey;
    QString m_storeNotice;
};

// Names of the stored ciphertexts and keys in data/Content.ini (section "Content").
namespace contentini {
inline const QString File = QStringLiteral("data\\Content.ini");
inline const QString PasswordCipher = QStringLiteral("Content/PasswordCipher");
inline const QString PasswordKey = QStringLiteral("Content/PasswordKey");
inline const QString WordKeyCipher = QStringLiteral("Content/WordKeyCipher");
inline const QString WordKeyKey = QStringLiteral("Content/WordKeyKey");
inline const QString TextKeyCipher = QStringLiteral("Content/TextKeyCipher");
inline const QString TextKeyKey = QStringLiteral("Content/TextKeyKey");
// Check values of the deciphered word and text keys (keyCheckValue), written when the
// course is built: a key that does not match them is refused.
inline const QString WordKeyCheck = QStringLiteral("Content/WordKeyCheck");
inline const QString TextKeyCheck = QStringLiteral("Content/TextKeyCheck");
} // namespace contentini

// The check value of a field key: 16 hex digits of a hash of it, which tells a wrong key
// without revealing the right one.
QString keyCheckValue(const QString &key);

} // namespace hoshi
