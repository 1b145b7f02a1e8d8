/*
 * Deletes a path depth first: a link or plain file goes in one QFile::remove, a folder is emptied
 * before rmdir, and an absent path counts as done.
 */
#include "RemoveTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace hoshi::course {

bool removeTree(const QString &path)
{
    const QFileInfo self(path);
    if (self.isSymLink() || (self.exists() && !self.isDir()))
        return QFile::remove(path);
    if (!self.exists())
        return true;
    bool ok = true;
    const QFileInfoList entries =
        QDir(path).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries)
        ok = removeTree(entry.filePath()) && ok;
    return QDir().rmdir(path) && ok;
}

} // namespace hoshi::course
