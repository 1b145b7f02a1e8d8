#pragma once
#include "export/ExportNames.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace hoshi::exporter {

// One recording of the selection: its sound code and the Japanese text it reads.
struct ExportItem
{
    QString code;
    QString text;
};

// The lesson names of the words' or the texts' catalogue, in table order.
QStringList lessonNames(Content content);

// The rows of DanCi or KeWen whose lesson contains `lesson`, in table order.
QList<ExportItem> exportItems(Content content, const QString &lesson);

// Copies the recording of a sound code out of its sound database into `path`; false when
// the code belongs to no sound database, has no recording, or the file cannot be written.
bool fetchClip(const QString &code, const QString &path);

} // namespace hoshi::exporter
