/*
 * Decides and records where the program reads its files and where it writes settings, learner data
 * and temporary files. decideDataLocation picks a DataLocation from --home, HOSHI_HOME, the
 * executable's folder or an installed share folder; setDataLocation stores it in one
 * function-local static. programDir, programPath, writablePath and fellBackToUserFolder all
 * consult that stored value. Until it is set, they look up HOSHI_HOME or the executable's folder
 * and check its writability on every call.
 */
#include "content/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <optional>

// The installed course relative to the installed executable (set by the build).
#ifndef HOSHI_INSTALLED_DATA
#define HOSHI_INSTALLED_DATA "../share/hoshi"
#endif

namespace hoshi {

namespace {

std::optional<DataLocation> &fixedLocation()
{
    // Stays empty until setDataLocation is called; an empty value means "undecided" to every
    // reader below.
    static std::optional<DataLocation> location;
    return location;
}

QString normalised(const QString &relative)
{
    QString rel = relative;
    // Paths are accepted with either separator, so "Temp\a.wav" and "Temp/a.wav" resolve alike.
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return rel;
}

bool writableFolder(const QString &path)
{
    // A missing path is not a directory, so it counts as not writable.
    const QFileInfo info(path);
    return info.isDir() && info.isWritable();
}

bool holdsData(const QString &folder)
{
    // A folder counts as holding the course only if it has a "data" subfolder.
    return QFileInfo(QDir(folder).filePath(QStringLiteral("data"))).isDir();
}

DataLocation userFolders(const QString &programDir)
{
    DataLocation l;
    // programDir stays the folder that is read from; the three writable folders come from the
    // platform's per-user locations.
    l.mode = DataLocation::Mode::Installed;
    l.programDir = programDir;
    l.configDir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    l.dataDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    l.tempDir = QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
                    .filePath(QStringLiteral("Temp"));
    return l;
}

DataLocation portableOrFallback(const QString &folder)
{
    const QString dir = QDir(folder).absolutePath();
    if (writableFolder(dir))
        return DataLocation{DataLocation::Mode::Portable, dir, {}, {}, {}, false};
    // A read-only folder is still read from, but writes go to the user's folders, and the flag
    // records that fallback.
    DataLocation l = userFolders(dir);
    l.readOnlyPortable = true;
    return l;
}

// Before the decision is fixed: HOSHI_HOME or the executable's folder, as it is now.
QString undecidedProgramDir()
{
    const QByteArray home = qgetenv("HOSHI_HOME");
    if (!home.isEmpty())
        return QDir(QString::fromLocal8Bit(home)).absolutePath();
    return QCoreApplication::applicationDirPath();
}

bool isTempPath(const QString &rel)
{
    // Matches "Temp" itself or anything under it, ignoring case. "Temporary/x" does not match
    // because the slash is required.
    return rel.compare(QLatin1String("Temp"), Qt::CaseInsensitive) == 0
           || rel.startsWith(QLatin1String("Temp/"), Qt::CaseInsensitive);
}

// Top-level .ini files are settings; everything else the program writes is learner data.
bool isSettingsFile(const QString &rel)
{
    // Example: "Config.ini" is a settings file, while "Store/a.ini" and "Config.dat" are learner
    // data.
    return !rel.contains(QLatin1Char('/')) && rel.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive);
}

} // namespace

DataLocation decideDataLocation(const QString &homeOption, const QString &homeEnv,
                                const QString &executableDir)
{
    // The order of precedence is --home, then HOSHI_HOME, then an executable folder that holds
    // data/, then the installed share folder, then the executable folder as a last resort.
    if (!homeOption.isEmpty())
        return portableOrFallback(homeOption);
    if (!homeEnv.isEmpty())
        return portableOrFallback(homeEnv);
    if (holdsData(executableDir))
        return portableOrFallback(executableDir);
    // An installed layout: PREFIX/bin/hoshi with the course in PREFIX/share/hoshi.
    const QString shared =
        QDir::cleanPath(executableDir + QLatin1Char('/') + QStringLiteral(HOSHI_INSTALLED_DATA));
    if (holdsData(shared))
        return userFolders(shared);
    // No course anywhere: keep the executable's folder so the missing files are named from there.
    return portableOrFallback(executableDir);
}

void setDataLocation(const DataLocation &location)
{
    fixedLocation() = location;
}

const DataLocation *dataLocation()
{
    const auto &l = fixedLocation();
    return l ? &*l : nullptr;
}

QString dataLocationText()
{
    const DataLocation *l = dataLocation();
    // With no decision fixed, the text always describes portable mode in the current program
    // folder.
    if (!l || l->mode == DataLocation::Mode::Portable)
        return QStringLiteral("便携模式，数据保存在：%1").arg(QDir::toNativeSeparators(programDir()));
    return QStringLiteral("设置保存在：%1\n学习数据保存在：%2")
        .arg(QDir::toNativeSeparators(l->configDir), QDir::toNativeSeparators(l->dataDir));
}

QString programDir()
{
    if (const DataLocation *l = dataLocation())
        return l->programDir;
    return undecidedProgramDir();
}

QString programPath(const QString &relative)
{
    const QString rel = normalised(relative);
    const DataLocation *l = dataLocation();
    if (l && l->mode == DataLocation::Mode::Installed && isTempPath(rel))
        return QDir(l->tempDir).filePath(rel.mid(5));
    return QDir(programDir()).filePath(rel);
}

bool fellBackToUserFolder()
{
    if (const DataLocation *l = dataLocation())
        return l->readOnlyPortable;
    // Before a decision is fixed, the current program folder's writability is checked on every
    // call.
    return !writableFolder(programDir());
}

QString writablePath(const QString &relative)
{
    const QString rel = normalised(relative);
    QString path;
    if (const DataLocation *l = dataLocation(); l && l->mode == DataLocation::Mode::Installed) {
        // In Installed mode, Temp paths go to the cache-based temp folder and top-level .ini files
        // to the config folder; everything else goes to the data folder.
        if (isTempPath(rel))
            path = programPath(rel);
        else
            path = QDir(isSettingsFile(rel) ? l->configDir : l->dataDir).filePath(rel);
    } else if (writableFolder(programDir())) {
        return programPath(rel);
    } else {
        // No decision has been fixed and the program folder is read-only, so writes go to the
        // per-user data folder.
        path = QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(rel);
    }
    // Creates the parent folder of the returned path, which may be several levels deep.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return path;
}

} // namespace hoshi
