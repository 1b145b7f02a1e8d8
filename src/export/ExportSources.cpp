#include "export/ExportSources.h"

#include "content/ContentDatabases.h"
#include "content/ConvertCode.h"
#include "content/CourseData.h"
#include "content/CourseSchema.h"
#include "content/Query.h"

#include <QFile>

namespace hoshi::exporter {

QStringList lessonNames(Content content)
{
    return content::lessonCatalogue(lessonCatalogue(content));
}

QList<ExportItem> exportItems(Content content, const QString &lesson)
{
    Query query(dbname::WordText);
    query.selectContaining(contentTable(content), lesson);
    query.open();
    const bool words = content == Content::Words;
    const QString key =
        words ? ContentDatabases::instance().wordKey() : ContentDatabases::instance().textKey();
    QList<ExportItem> items;
    for (query.first(); !query.eof(); query.next()) {
        ExportItem item{query.fieldText(words ? schema::DanCi::SoundCode : schema::KeWen::SoundCode), {}};
        if (words) {
            item.text = DecodeJapaneseField(query.fieldText(schema::DanCi::HanZi), key);
            if (item.text.isEmpty())
                item.text = DecodeJapaneseField(query.fieldText(schema::DanCi::JiaMing), key);
        } else {
            item.text = DecodeJapaneseField(query.fieldText(schema::KeWen::JuZi), key);
        }
        items << item;
    }
    return items;
}

bool fetchClip(const QString &code, const QString &path)
{
    QByteArray clip;
    try {
        // A code of no sound database, or a database that cannot be read, has no recording.
        const std::optional<schema::ClipLocation> where = schema::clipLocation(code);
        if (!where)
            return false;
        Query query(where->databaseName);
        query.selectSoundCode(where->table, code);
        query.open();
        if (!query.isEmpty())
            clip = query.fieldBlob(schema::ClipTable::Sound);
    } catch (const std::exception &) {
        return false;
    }
    if (clip.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(clip) == clip.size();
}

} // namespace hoshi::exporter
