/*
 * Implements the read and write of the typed setting constants on the object settings() returns,
 * passing each row's section, key and default, and works out the MP3 output folder.
 */
#include "app/Settings.h"

#include "app/Globals.h"
#include "app/SettingsFile.h"

#include <QDir>

namespace hoshi {

namespace cfg {

namespace {
QString sectionOf(const SettingKey &k)
{
    return QString::fromLatin1(k.section);
}
QString nameOf(const SettingKey &k)
{
    return QString::fromLatin1(k.key);
}
} // namespace

int IntSetting::read() const
{
    return settings().ReadInteger(sectionOf(m_key), nameOf(m_key), m_default);
}

bool IntSetting::write(int value) const
{
    return settings().WriteInteger(sectionOf(m_key), nameOf(m_key), value);
}

bool BoolSetting::read() const
{
    return settings().ReadBool(sectionOf(m_key), nameOf(m_key), m_default);
}

bool BoolSetting::write(bool value) const
{
    return settings().WriteBool(sectionOf(m_key), nameOf(m_key), value);
}

QString StringSetting::read() const
{
    return settings().ReadString(sectionOf(m_key), nameOf(m_key), defaultValue());
}

bool StringSetting::write(const QString &value) const
{
    return settings().WriteString(sectionOf(m_key), nameOf(m_key), value);
}

} // namespace cfg

QString cfg::mp3OutputFolder()
{
    const QString stored = cfg::MP3Out::OutPath.read();
    // Blank or relative paths fall back to the machine default. On a system without drive letters,
    // the table's "C:\..." path is relative, so defaultMp3OutPath() is used.
    if (stored.trimmed().isEmpty() || QDir::isRelativePath(stored))
        return defaultMp3OutPath();
    return stored;
}

} // namespace hoshi
