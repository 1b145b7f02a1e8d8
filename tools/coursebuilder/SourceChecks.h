#pragma once
// Checks that keep the builder to its course source: every file it reads lies inside the
// source folder (no absolute names, no ".." escapes, no links pointing outside), the notes
// tree is a tree, and a source without words is refused before anything is written.

#include <QString>
#include <QVector>

#include <optional>

namespace hoshi::course {

// The folders of a source that the builder reads.
const QStringList &sourceFolders();

class SourceFolder
{
public:
    // `root` must exist; it is resolved to its canonical path.
    explicit SourceFolder(const QString &root);
    QString root() const { return m_root; }

    // Throws SourceError for a symbolic link anywhere in the folders the builder reads that
    // resolves outside the source folder (or does not resolve at all).
    void checkLinks() const;

    // The path of `name`, a file name written at `file`:`line` relative to the folder `dir`.
    // Throws SourceError when the name is absolute, leads out of the source folder, or
    // resolves (through links) to a place outside it. The file need not exist.
    QString confined(const QString &dir, const QString &name, const QString &file, int line) const;

private:
    bool inside(const QString &cleanPath) const;
    QString m_root;
};

// One node of a notes tree as read: its key, its parent's key and its line in tree.tsv.
struct TreeLink
{
    int key = 0;
    std::optional<int> parent;
    int line = 0;
};

// Throws SourceError at the line of a node whose parent links lead back to itself.
// Parents must name existing keys (checked before).
void checkNoCycles(const QString &file, const QVector<TreeLink> &nodes);

// Throws when the source has no words: such a build would replace a course with an empty one.
void checkNotEmpty(const QString &source, int words);

} // namespace hoshi::course
