#include "app/SettingsFile.h"

#include "content/ConvertCode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QStringList>

namespace hoshi {

QString decodeSettingsText(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringConverter::Utf16LE).decode(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringConverter::Utf16BE).decode(bytes.mid(2));
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    // Code page 936 stops at a zero byte: convert line by line around any.
    QStringList parts;
    for (const QByteArray &part : bytes.split('\0'))
        parts << CodePageToUnicode(part, 936);
    return parts.join(QChar(0));
}

namespace {

QStringList splitLines(const QByteArray &bytes, bool *lossy)
{
    QString text = decodeSettingsText(bytes);
    // Bytes no decoding accepts come out as U+FFFD; a file holding that character itself
    // (as UTF-8) is not counted as lossy.
    *lossy = text.count(QChar(0xFFFD)) > bytes.count("\xEF\xBF\xBD");
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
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

SettingsFile::SettingsFile(QString path) : m_path(std::move(path))
{
    const QFileInfo info(m_path);
    static const QRegularExpression temporary(QStringLiteral("^\\.[A-Za-z0-9]{6}$"));
    const QDir dir = info.absoluteDir();
    const QStringList stale = dir.entryList({info.fileName() + QStringLiteral(".??????")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : stale) {
        if (temporary.match(name.mid(info.fileName().size())).hasMatch())
            QFile::remove(dir.filePath(name));
    }
}

const SettingsFile::Parsed &SettingsFile::parsed() const
{
    const QFileInfo info(m_path);
    const bool isFile = info.isFile();
    const qint64 size = isFile ? info.size() : -1;
    const QDateTime modified = isFile ? info.lastModified() : QDateTime();
    if (m_parsed.valid && m_parsed.size == size && m_parsed.modified == modified)
        return m_parsed;
    m_parsed = Parsed{};
    QFile file(m_path);
    if (isFile && file.open(QIODevice::ReadOnly))
        m_parsed.lines = splitLines(file.readAll(), &m_parsed.lossy);
    m_parsed.size = size;
    m_parsed.modified = modified;
    m_parsed.valid = true;
    index(m_parsed);
    return m_parsed;
}

void SettingsFile::index(Parsed &p) const
{
    p.keyLines.clear();
    QString section;
    bool inSection = false;
    for (int i = 0; i < p.lines.size(); ++i) {
        const QString s = sectionOf(p.lines[i]);
        if (!s.isNull()) {
            section = s.toLower() + QLatin1Char('\n');
            inSection = true;
            continue;
        }
        QString k;
        if (inSection && keyLine(p.lines[i], &k, nullptr)) {
            const QString id = section + k.toLower();
            if (!p.keyLines.contains(id)) // the first occurrence counts
                p.keyLines.insert(id, i);
        }
    }
}

bool SettingsFile::lookup(const QString &section, const QString &key, QString *value) const
{
    const Parsed &p = parsed();
    const auto it =
        p.keyLines.constFind(section.trimmed().toLower() + QLatin1Char('\n') + key.trimmed().toLower());
    if (it == p.keyLines.constEnd())
        return false;
    QString k;
    keyLine(p.lines.at(*it), &k, value);
    return true;
}

QString SettingsFile::ReadString(const QString &section, const QString &key, const QString &def) const
{
    QString value;
    return lookup(section, key, &value) ? value : def;
}

int SettingsFile::ReadInteger(const QString &section, const QString &key, int def) const
{
    int v = def;
    QString text;
    if (!lookup(section, key, &text) || !parseInteger(text, &v))
        return def;
    return v;
}

bool SettingsFile::ReadBool(const QString &section, const QString &key, bool def) const
{
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

bool SettingsFile::ValueExists(const QString &section, const QString &key) const
{
    return lookup(section, key, nullptr);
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

} // namespace

// Copies a file whose bytes did not all decode to "<name>.damaged-<date>-<time>" before it is
// rewritten; true when there was nothing to keep or the copy was made. One copy a run: a
// rewrite that then fails does not copy the same file again at every later write.
bool SettingsFile::keepLossyOriginal(QString *reason)
{
    if (!m_parsed.valid || !m_parsed.lossy || m_keptAside)
        return true;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = m_path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = m_path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    QFile original(m_path);
    if (!original.copy(aside)) {
        *reason =
            QStringLiteral("文件中有无法识别的内容，且无法另存原文件（%1）").arg(original.errorString());
        return false;
    }
    m_keptAside = true;
    if (m_onKeptAside)
        m_onKeptAside(QFileInfo(m_path).absoluteFilePath(), QFileInfo(aside).absoluteFilePath());
    return true;
}

// Replaces the file with the lines: a new file is written and then takes the old one's place.
bool SettingsFile::save(const QStringList &lines)
{
    QSaveFile file(m_path);
    bool ok = false;
    QString reason;
    if (QFileInfo(m_path).isDir()) {
        reason = QStringLiteral("同名的文件夹已存在");
    } else if (!keepLossyOriginal(&reason)) {
        // The original could not be kept: leave it as it is rather than lose part of it.
    } else if (file.open(QIODevice::WriteOnly)) {
        file.write(lines.join(QLatin1String("\r\n")).toUtf8() + "\r\n");
        ok = file.commit();
    }
    if (!ok) {
        if (reason.isEmpty())
            reason = file.errorString();
        if (m_onWriteFailure && !m_failureReported) {
            m_failureReported = true;
            m_onWriteFailure(QFileInfo(m_path).absoluteFilePath(), reason);
        }
        m_parsed.valid = false;
        return false;
    }
    // Keep the lines just written as the parsed file, stamped with the new file's size and time.
    const QFileInfo info(m_path);
    m_parsed.lines = lines;
    m_parsed.size = info.size();
    m_parsed.modified = info.lastModified();
    m_parsed.valid = true;
    index(m_parsed);
    return true;
}

bool SettingsFile::WriteString(const QString &section, const QString &key, const QString &value)
{
    return writeAll([&](QStringList &lines) { setKey(lines, section, key, value); });
}

bool SettingsFile::writeAll(const std::function<void(QStringList &)> &edit)
{
    QStringList lines = parsed().lines;
    edit(lines);
    return save(lines);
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

bool restoreDefaults(SettingsFile &settings, std::span<const cfg::SettingKey> table)
{
    return settings.writeAll([table](QStringList &lines) {
        // One replacement of the file with every restore value set in table order.
        for (const cfg::SettingKey &s : table) {
            if (!s.restoreValue)
                continue;
            const QString section = QString::fromUtf8(s.section);
            const QString key = QString::fromUtf8(s.key);
            // The output folder's default is a folder of this machine, not the table's drive path.
            const bool outPath = section == QLatin1String("MP3Out") && key == QLatin1String("OutPath");
            setKey(lines, section, key, outPath ? defaultMp3OutPath() : QString::fromUtf8(s.restoreValue));
        }
    });
}

} // namespace hoshi
