#pragma once
// Removing the builder's own folders without following links: a symbolic link met anywhere,
// the folder itself included, is removed as a link, never what it points to.

#include <QString>

namespace hoshi::course {

// Removes `path` (a file, a link or a folder with everything in it). True when nothing is
// left at `path`.
bool removeTree(const QString &path);

} // namespace hoshi::course
