/*
 * Pure helpers that turn the export's choices into display names, catalogues, file paths, table
 * rows and percents. None of them keeps state, and only newFolderName looks at the disk.
 */
#include "export/ExportNames.h"

#include <QDir>
#include <QFileInfo>

namespace hoshi::exporter {

QString contentName(Content content)
{
    return content == Content::Words ? QStringLiteral("单词") : QStringLiteral("课文");
}

content::Catalogue lessonCatalogue(Content content)
{
    return content == Content::Words ? content::Catalogue::Words : content::Catalogue::Texts;
}

QString outputFilePath(const QString &folder, const QString &lesson, Content content)
{
    return QDir(folder).filePath(lesson + QLatin1Char('_') + contentName(content) + QStringLiteral(".mp3"));
}

bool isUnusableOutputFolder(const QString &path)
{
    return path.trimmed().isEmpty() || QDir(path).isRoot();
}

QString newFolderName(const QString &parent)
{
    const QDir dir(parent);
    // Counts up from 1 and stops at the first name not present; with "新建文件夹1" and "新建文件夹2" taken,
    // it returns "新建文件夹3".
    for (int n = 1;; ++n) {
        const QString name = QStringLiteral("新建文件夹%1").arg(n);
        if (!QFileInfo::exists(dir.filePath(name)))
            return name;
    }
}

int keptLessonRow(const QStringList &lessons, const QString &previous)
{
    if (lessons.isEmpty())
        return -1;
    // indexOf gives -1 when `previous` is not in the list, which max turns into row 0.
    return std::max<int>(0, lessons.indexOf(previous));
}

int percentDone(int done, int total)
{
    // The product is taken in 64 bits so done*100 cannot overflow; for example, 3 of 7 gives 300/7
    // = 42 after truncation.
    return total > 0 ? int(qint64(done) * 100 / total) : 0;
}

} // namespace hoshi::exporter
