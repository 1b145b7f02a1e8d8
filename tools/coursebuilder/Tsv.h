#pragma once
// Tab-separated course tables: a header line naming the columns, one record per line; empty
// lines and lines starting with '#' are skipped; an empty cell is a null value. Every record
// keeps its file and line for error messages. Files, lines and cells have upper bounds, so that
// a damaged or hostile source fails with its file and line instead of exhausting memory.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace hoshi::course {

// A fault in the course source, reported as "file:line: message".
class SourceError : public std::runtime_error
{
public:
    SourceError(const QString &file, int line, const QString &message);
    QString text() const { return QString::fromUtf8(what()); }
};

// The largest file read from the source: a table, a document, a picture or a recording.
constexpr qint64 MaxSourceFileBytes = 32 * 1024 * 1024;
constexpr int MaxLineChars = 1024 * 1024;
constexpr int MaxCellChars = 64 * 1024;

// "the file is larger than 32 MiB"
QString tooLargeText();

struct TsvRecord
{
    int line = 0;
    QStringList cells;
};

class TsvTable
{
public:
    // Reads `path`; throws SourceError when it cannot be read or a required column is missing.
    TsvTable(const QString &path, const QStringList &requiredColumns);
    QString path() const { return m_path; }
    int headerLine() const { return m_headerLine; }
    const QVector<TsvRecord> &records() const { return m_records; }
    // The trimmed cell of a column (empty when the column or the cell is missing).
    QString cell(const TsvRecord &record, const QString &column) const;
    bool hasColumn(const QString &column) const { return m_columns.contains(column); }
    [[noreturn]] void fail(const TsvRecord &record, const QString &message) const;

private:
    QString m_path;
    int m_headerLine = 0;
    QHash<QString, int> m_columns;
    QVector<TsvRecord> m_records;
};

} // namespace hoshi::course
