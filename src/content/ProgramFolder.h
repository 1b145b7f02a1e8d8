#pragma once
#include <QString>

namespace hoshi {

// The folder everything is read from and written to: HOSHI_HOME when set, else the
// folder of the executable. Paths may be given with '\' or '/' separators.
QString programDir();
QString programPath(const QString &relative);

// Path for a file the program writes (settings, store). When the program folder is not
// writable it falls back to a per-user folder; fellBackToUserFolder() tells whether it did.
QString writablePath(const QString &relative);
bool fellBackToUserFolder();

} // namespace hoshi
