#include "app/SettingsFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace hoshi {

namespace {

QStringList readLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Section name of a "[name]" line, or a null string for any other line.
QString sectionOf(const QString &line)
{
    const QString t = line.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']')))
        return t.mid(1, t.size() - 2).trimmed();
    return {};
}

bool keyLine(const QString &line, QString *key, QString *value)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const int eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2
            && ((v.startsWith(QLatin1Char('"')) && v.endsWith(QLatin1Char('"')))
                || (v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

// Index of the key's line inside the section, -1 when absent; *sectionEnd receives the
// index after the section's last key line (or -1 when the section is absent).
int findKey(const QStringList &lines, const QString &section, const QString &key, int *sectionEnd,
            QString *value)
{
    bool inSection = false;
    int found = -1;
    if (sectionEnd)
        *sectionEnd = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString s = sectionOf(lines[i]);
        if (!s.isNull()) {
            inSection = s.compare(section, Qt::CaseInsensitive) == 0;
            if (inSection && sectionEnd)
                *sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        QString k, v;
        if (keyLine(lines[i], &k, &v)) {
            if (sectionEnd)
                *sectionEnd = i + 1;
            if (found < 0 && k.compare(key, Qt::CaseInsensitive) == 0) {
                found = i;
                if (value)
                    *value = v;
            }
        }
    }
    return found;
}

bool parseInteger(const QString &text, int *out)
{
    const QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    *out = int(v);
    return true;
}

} // namespace

SettingsFile::SettingsFile(QString path) : m_path(std::move(path)) {}

QString SettingsFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    QString value;
    if (findKey(readLines(m_path), section, key, nullptr, &value) < 0)
        return def;
    return value;
}

int SettingsFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    int v = def;
    QString text;
    if (findKey(readLines(m_path), section, key, nullptr, &text) < 0 || !parseInteger(text, &v))
        return def;
    return v;
}

bool SettingsFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool SettingsFile::ValueExists(const QString &section, const QString &key) const
{
    return findKey(readLines(m_path), section, key, nullptr, nullptr) >= 0;
}

namespace {

// Sets one key in the lines of the file: in place, at the end of its section, or in a new
// section at the end.
void setKey(QStringList &lines, const QString &section, const QString &key, const QString &value)
{
    int sectionEnd = -1;
    const int at = findKey(lines, section, key, &sectionEnd, nullptr);
    const QString line = key + QLatin1Char('=') + value;
    if (at >= 0) {
        lines[at] = line;
    } else if (sectionEnd >= 0) {
        lines.insert(sectionEnd, line);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']') << line;
    }
}

// Replaces the file with the lines: a new file is written and then takes the old one's place.
bool saveLines(const QString &path, const QStringList &lines)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(lines.join(QLatin1String("\r\n")).toUtf8() + "\r\n");
    return file.commit();
}

} // namespace

bool SettingsFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    QStringList lines = readLines(m_path);
    setKey(lines, section, key, value);
    return saveLines(m_path, lines);
}

bool SettingsFile::WriteInteger(const QString &section, const QString &key, int value)
{
    return WriteString(section, key, QString::number(value));
}

bool SettingsFile::WriteBool(const QString &section, const QString &key, bool value)
{
    return WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

QString defaultMp3OutPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (base.isEmpty())
        base = QDir::homePath();
    return QDir(base).filePath(QStringLiteral("Hoshi第一册MP3"));
}

bool restoreDefaults(SettingsFile &settings)
{
    // One replacement of the file with every restore value set in table order.
    QStringList lines = readLines(settings.fileName());
    for (const SettingEntry &s : settingsTable()) {
        if (!s.restoreValue)
            continue;
        const QString section = QString::fromUtf8(s.section);
        const QString key = QString::fromUtf8(s.key);
        // The output folder's default is a folder of this machine, not the table's drive path.
        const bool outPath = section == QLatin1String("MP3Out") && key == QLatin1String("OutPath");
        setKey(lines, section, key, outPath ? defaultMp3OutPath() : QString::fromUtf8(s.restoreValue));
    }
    return saveLines(settings.fileName(), lines);
}

} // namespace hoshi
