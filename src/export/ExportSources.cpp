/*
 * Reads the course data the export needs: the lesson list of the chosen content, each lesson's
 * sound codes with the text they read, and one recording at a time written out to a file for
 * decoding.
 */
#include "export/ExportSources.h"

#include "content/CourseData.h"

#include <QFile>

namespace hoshi::exporter {

QStringList lessonNames(Content content)
{
    return content::lessonCatalogue(lessonCatalogue(content));
}

QList<ExportItem> exportItems(Content content, const QString &lesson)
{
    QList<ExportItem> items;
    if (content == Content::Words) {
        // A word's text is hanZi when it is present and not empty, else jiaMing.
        for (const content::Word &word : content::lessonWords(lesson, content::LessonMatch::Containing))
            items << ExportItem{word.soundCode,
                                word.hanZi && !word.hanZi->isEmpty() ? *word.hanZi : word.jiaMing};
    } else {
        for (const content::Sentence &sentence : content::lessonSentences(lesson))
            items << ExportItem{sentence.soundCode, sentence.juZi};
    }
    return items;
}

bool fetchClip(const QString &code, const QString &path)
{
    QByteArray clip;
    try {
        // A code of no sound database, or a database that cannot be read, has no recording.
        clip = content::clip(code).value_or(QByteArray());
    } catch (const std::exception &) {
        return false;
    }
    // A missing recording and a caught exception both end up as an empty clip, so no empty file is
    // ever written.
    if (clip.isEmpty())
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(clip) == clip.size();
}

} // namespace hoshi::exporter
