#include "content/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace hoshi {

QString programDir()
{
    const QByteArray home = qgetenv("HOSHI_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString programPath(const QString &relative)
{
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir(programDir()).filePath(rel);
}

static bool programDirWritable()
{
    const QFileInfo info(programDir());
    return info.isDir() && info.isWritable();
}

bool fellBackToUserFolder()
{
    return !programDirWritable();
}

QString writablePath(const QString &relative)
{
    if (programDirWritable())
        return programPath(relative);
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString base = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString path = QDir(base).filePath(rel);
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace hoshi
