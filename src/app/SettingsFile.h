#pragma once
#include <QString>
#include <vector>

namespace hoshi {

// Options and progress in "Config.ini", with the semantics of a profile (INI) file:
// section and key names compare without regard to case, every read goes to the file
// and falls back to the default given at the read, every write updates the file at once
// (written to a new file that then replaces the old one). Other lines stay as they are.
class SettingsFile
{
public:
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

private:
    QString m_path;
};

// One row of the table of every known setting: its reading default and the value the
// settings dialog's restore step writes (restore empty = restore leaves the key alone).
struct SettingEntry
{
    const char *section;
    const char *key;
    const char *defaultValue;
    const char *restoreValue; // nullptr: not touched by restore
};

// Every section and key in the order the restore step writes them (made from the
// definitions in app/Settings.h).
const std::vector<SettingEntry> &settingsTable();

// The default MP3 output folder: "Hoshi第一册MP3" in the user's music folder (the home folder
// when there is none). The settings table's "C:\\Hoshi第一册MP3" stands for this value.
QString defaultMp3OutPath();

// Writes every restore value of settingsTable() in table order, in one replacement of the
// file; false when the file could not be replaced.
bool restoreDefaults(SettingsFile &settings);

} // namespace hoshi
