// The course source reader: any bytes as a tab-separated course table are read or refused
// with a source error, never more.
#include "FuzzInput.h"

#include "Tsv.h"

#include <QFile>

using namespace hoshi;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // TsvTable reads from a path, so the input is written to a file first; Truncate drops whatever
    // a longer earlier input left in the same per-process file.
    const QString path = fuzz::scratchPath(QStringLiteral("words.tsv"));
    QFile file(path);
    // An input that cannot be written is skipped and passes, not reported as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    const QStringList columns{QStringLiteral("code"), QStringLiteral("kana"), QStringLiteral("meaning")};
    try {
        course::TsvTable table(path, {QStringLiteral("code")});
        // Records follow the header, so line numbers must rise strictly from it; equal or smaller
        // numbers fail.
        int previous = table.headerLine();
        for (const course::TsvRecord &record : table.records()) {
            if (record.line <= previous)
                fuzz::propertyFailed("records out of line order");
            previous = record.line;
            // The results are discarded: the columns may be absent, and the call only has to
            // return or throw SourceError.
            for (const QString &column : columns)
                (void)table.cell(record, column);
        }
    } catch (const course::SourceError &e) {
        if (e.text().isEmpty())
            fuzz::propertyFailed("a source error without a text");
    }
    return 0;
}
