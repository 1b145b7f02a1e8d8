#pragma once
#include <QString>

namespace hoshi {

// Where the program reads its files and writes the learner's.
//  Portable: one writable folder holds everything (the executable's folder with data/ in
//            it, HOSHI_HOME or --home).
//  Installed: program files are read from a read-only folder (PREFIX/share/hoshi, or a
//            read-only portable folder); settings, learner data and the temp folder go to
//            the user's XDG folders.
struct DataLocation
{
    enum class Mode { Portable, Installed };
    Mode mode = Mode::Portable;
    QString programDir; // read: data/, sounds, Help/ ...
    QString configDir;  // Config.ini (Installed only)
    QString dataDir;    // learner data (Installed only)
    QString tempDir;    // Temp/ (Installed only)
    // A folder meant to be portable could not be written, so writes went to the user's folders.
    bool readOnlyPortable = false;
};

// The decision, from the folder given with --home (may be empty), HOSHI_HOME (may be empty)
// and the executable's folder. The user folders come from QStandardPaths.
DataLocation decideDataLocation(const QString &homeOption, const QString &homeEnv,
                                const QString &executableDir);

// Fixes the location for the rest of the run. Until it is called (tests), the program folder
// is HOSHI_HOME or the executable's folder, looked up on every call.
void setDataLocation(const DataLocation &location);
const DataLocation *dataLocation();

// A line for the about box: where settings and progress are kept.
QString dataLocationText();

// The folder everything is read from. Paths may be given with '\' or '/' separators; paths
// under Temp/ resolve to the temp folder, which is writable in every mode.
QString programDir();
QString programPath(const QString &relative);

// Path for a file the program writes (settings, store); its folder is created when missing.
QString writablePath(const QString &relative);
// Whether a folder meant to be portable was read-only, so writes went to the user's folders.
bool fellBackToUserFolder();

} // namespace hoshi
