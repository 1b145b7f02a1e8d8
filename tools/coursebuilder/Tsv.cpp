/*
 * Reads a whole tab-separated course table into memory, enforcing the file, line and cell limits
 * as it goes. The first line not skipped becomes the header, mapping each trimmed column name to
 * its index; every later line becomes a record with its 1-based line number, which cell reads by
 * column name and fail cites in its error.
 */
#include "Tsv.h"

#include <QFile>

namespace hoshi::course {

SourceError::SourceError(const QString &file, int line, const QString &message)
    : std::runtime_error(QStringLiteral("%1:%2: %3").arg(file).arg(line).arg(message).toUtf8().toStdString())
{}

QString tooLargeText()
{
    return QStringLiteral("the file is larger than %1 MiB").arg(MaxSourceFileBytes / (1024 * 1024));
}

TsvTable::TsvTable(const QString &path, const QStringList &requiredColumns) : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw SourceError(path, 0, QStringLiteral("cannot read the file"));
    // The size is checked before readAll, so an oversized file is never loaded.
    if (file.size() > MaxSourceFileBytes)
        throw SourceError(path, 0, tooLargeText());
    QString content = QString::fromUtf8(file.readAll());
    // A UTF-8 byte order mark would otherwise stick to the first column name.
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);
    const QStringList lines = content.split(QLatin1Char('\n'));
    bool haveHeader = false;
    QStringList header;
    // Skipped lines stay in lines, so i + 1 is the real line number in the file.
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // '#' marks a comment only as the very first character; a line of blanks is skipped too.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.size() > MaxLineChars)
            throw SourceError(path, i + 1,
                              QStringLiteral("the line is longer than %1 characters").arg(MaxLineChars));
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int c = 0; c < cells.size(); ++c)
            if (cells[c].size() > MaxCellChars)
                throw SourceError(
                    path, i + 1,
                    QStringLiteral("cell %1%2 is longer than %3 characters")
                        .arg(QString::number(c + 1),
                             c < header.size() ? QStringLiteral(" ('%1')").arg(header[c]) : QString(),
                             QString::number(MaxCellChars)));
        if (!haveHeader) {
            haveHeader = true;
            m_headerLine = i + 1;
            for (int c = 0; c < cells.size(); ++c) {
                header << cells[c].trimmed();
                // A repeated column name maps to its last position.
                m_columns.insert(header.last(), c);
            }
            continue;
        }
        m_records.append({i + 1, cells});
    }
    for (const QString &column : requiredColumns)
        if (!m_columns.contains(column))
            throw SourceError(path, haveHeader ? m_headerLine : 1,
                              QStringLiteral("missing column '%1'").arg(column));
}

QString TsvTable::cell(const TsvRecord &record, const QString &column) const
{
    const int c = m_columns.value(column, -1);
    // A record with fewer cells than the header gives an empty cell rather than failing.
    return c >= 0 && c < record.cells.size() ? record.cells[c].trimmed() : QString();
}

void TsvTable::fail(const TsvRecord &record, const QString &message) const
{
    throw SourceError(m_path, record.line, message);
}

} // namespace hoshi::course
