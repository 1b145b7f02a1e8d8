#pragma once
#include "content/CourseData.h"

#include <QString>
#include <QStringList>

namespace hoshi::exporter {

// What a lesson's file holds: the recordings of its words or of its texts.
enum class Content { Words, Texts };

QString contentName(Content content);                // "单词" / "课文"
content::Catalogue lessonCatalogue(Content content); // the words' or the texts' lessons

// folder + "/" + lesson + "_" + content name + ".mp3".
QString outputFilePath(const QString &folder, const QString &lesson, Content content);

// A folder the export refuses to write into: none chosen, or the root of a file system.
bool isUnusableOutputFolder(const QString &path);

// The first "新建文件夹1", "新建文件夹2", ... that is not taken inside `parent`.
QString newFolderName(const QString &parent);

// The row to select after the lesson list changed: that of `previous` when the list has it,
// else the first (-1 for an empty list).
int keptLessonRow(const QStringList &lessons, const QString &previous);

// Whole percent of `done` out of `total` (0 when there is nothing to do).
int percentDone(int done, int total);

} // namespace hoshi::exporter
