#pragma once
#include "app/Settings.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <span>
#include <vector>

namespace hoshi {

// Options and progress in "Config.ini", with the semantics of a profile (INI) file:
// section and key names compare without regard to case, every read goes to the file
// and falls back to the default given at the read, every write updates the file at once
// (written to a new file that then replaces the old one). Other lines stay as they are.
// The file is read as UTF-8, UTF-16 with a byte-order mark, or otherwise code page 936,
// with CR, LF or CRLF line ends; it is written as UTF-8 with CRLF (a file with bytes that
// decode to nothing is first copied aside, so no byte is lost). The parsed file is kept
// while its size and modification time are unchanged, so edits made outside are seen.
class SettingsFile
{
public:
    // Removes temporaries "<name>.XXXXXX" left beside the file by interrupted writes.
    explicit SettingsFile(QString path);

    const QString &fileName() const { return m_path; }

    QString ReadString(const QString &section, const QString &key, const QString &def) const;
    int ReadInteger(const QString &section, const QString &key, int def) const;
    bool ReadBool(const QString &section, const QString &key, bool def) const;

    // Writes return false when the file could not be replaced; callers do not report it.
    bool WriteString(const QString &section, const QString &key, const QString &value);
    bool WriteInteger(const QString &section, const QString &key, int value);
    bool WriteBool(const QString &section, const QString &key, bool value);

    bool ValueExists(const QString &section, const QString &key) const;

    // Edits the file's lines and replaces the file with them, in one write.
    bool writeAll(const std::function<void(QStringList &)> &edit);

    // Called once, at the first write that fails, with the file and the reason.
    using WriteFailureHandler = std::function<void(const QString &path, const QString &reason)>;
    void setWriteFailureHandler(WriteFailureHandler handler) { m_onWriteFailure = std::move(handler); }

    // Called with the file and the copy when a file whose bytes did not all decode (binary
    // bytes, a broken encoding) was kept aside, unchanged, before its first rewrite.
    using KeptAsideHandler = std::function<void(const QString &path, const QString &keptAs)>;
    void setKeptAsideHandler(KeptAsideHandler handler) { m_onKeptAside = std::move(handler); }

private:
    // The file's lines and, for each "section\nkey" (lower case), the line of its first
    // occurrence; reparsed when the file's size or time changes.
    struct Parsed
    {
        bool valid = false;
        qint64 size = -1;
        QDateTime modified;
        QStringList lines;
        QHash<QString, int> keyLines;
        bool lossy = false; // some bytes decoded to U+FFFD: rewriting would lose them
    };
    const Parsed &parsed() const;
    void index(Parsed &p) const;
    bool lookup(const QString &section, const QString &key, QString *value) const;
    bool save(const QStringList &lines);
    bool keepLossyOriginal(QString *reason);

    QString m_path;
    mutable Parsed m_parsed;
    WriteFailureHandler m_onWriteFailure;
    KeptAsideHandler m_onKeptAside;
    bool m_failureReported = false;
    bool m_keptAside = false;
};

// The text of a settings file's bytes: UTF-8 (with or without a byte-order mark), UTF-16
// with a byte-order mark, otherwise code page 936.
QString decodeSettingsText(const QByteArray &bytes);

// The default MP3 output folder: "Hoshi第一册MP3" in the user's music folder (the home folder
// when there is none). The settings table's "C:\\Hoshi第一册MP3" stands for this value.
QString defaultMp3OutPath();

// Writes the restore value of every key of the table that has one, in table order, in one
// replacement of the file; false when the file could not be replaced.
bool restoreDefaults(SettingsFile &settings, std::span<const cfg::SettingKey> table);

} // namespace hoshi
