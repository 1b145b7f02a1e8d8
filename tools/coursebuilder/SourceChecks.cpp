/*
 * Guards the builder's reads against leaving the course source and checks the notes tree.
 * SourceFolder keeps the canonical root; checkLinks and confined test each path against it through
 * inside, which compares strings, so paths given to it must already be clean or canonical.
 * checkNoCycles walks parent links once per node with a three-state mark.
 */
#include "SourceChecks.h"

#include "Tsv.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>

#include <stdexcept>

namespace hoshi::course {

const QStringList &sourceFolders()
{
    static const QStringList folders = {QStringLiteral("words"),      QStringLiteral("texts"),
                                        QStringLiteral("kana"),       QStringLiteral("notes"),
                                        QStringLiteral("pictures"),   QStringLiteral("sounds"),
                                        QStringLiteral("recordings"), QStringLiteral("help")};
    return folders;
}

// canonicalFilePath is empty for a missing path, which is how a missing root is caught.
SourceFolder::SourceFolder(const QString &root) : m_root(QFileInfo(root).canonicalFilePath())
{
    if (m_root.isEmpty())
        throw std::runtime_error(
            QStringLiteral("course source folder %1 not found").arg(root).toUtf8().toStdString());
}

bool SourceFolder::inside(const QString &cleanPath) const
{
    // The added slash keeps a sibling such as /course-old from passing as inside /course.
    return cleanPath == m_root || cleanPath.startsWith(m_root + QLatin1Char('/'));
}

void SourceFolder::checkLinks() const
{
    auto check = [this](const QFileInfo &fi) {
        if (!fi.isSymLink())
            return;
        const QString target = fi.canonicalFilePath();
        if (target.isEmpty())
            throw SourceError(
                fi.filePath(), 1,
                QStringLiteral("symbolic link to '%1', which does not exist").arg(fi.symLinkTarget()));
        if (!inside(target))
            throw SourceError(fi.filePath(), 1,
                              QStringLiteral("symbolic link to '%1', outside the source folder").arg(target));
    };
    for (const QString &name : sourceFolders()) {
        const QFileInfo folder(QDir(m_root).filePath(name));
        check(folder);
        if (!folder.isDir() || folder.isSymLink())
            continue; // a link inside the source is walked where it points
        // QDirIterator does not enter linked folders without FollowSymlinks, so links met here are
        // only checked, not walked.
        QDirIterator it(folder.filePath(),
                        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            check(it.fileInfo());
        }
    }
}

QString SourceFolder::confined(const QString &dir, const QString &name, const QString &file, int line) const
{
    // Drive and backslash forms such as C: or \\share are refused on every system, not only where
    // they are absolute.
    if (QDir::isAbsolutePath(name) || name.startsWith(QLatin1Char('\\'))
        || (name.size() >= 2 && name.at(1) == QLatin1Char(':')))
        throw SourceError(
            file, line,
            QStringLiteral("'%1' is an absolute path; name a file in the source folder").arg(name));
    const QString path = QDir::cleanPath(QDir(dir).absoluteFilePath(name));
    const QString canonicalDir = QFileInfo(dir).canonicalFilePath();
    // '..' is applied to the folder's resolved path, falling back to its absolute path when it
    // does not exist: in texts, the name ../../x ends above the root and fails even though x need
    // not exist.
    const QString lexical =
        QDir::cleanPath((canonicalDir.isEmpty() ? QFileInfo(dir).absoluteFilePath() : canonicalDir)
                        + QLatin1Char('/') + name);
    if (!inside(lexical))
        throw SourceError(file, line, QStringLiteral("'%1' leads out of the source folder").arg(name));
    const QString canonical = QFileInfo(path).canonicalFilePath();
    // Empty for a file that does not exist, leaving only the lexical check; otherwise it catches a
    // name that stays inside by text but passes through a link.
    if (!canonical.isEmpty() && !inside(canonical))
        throw SourceError(
            file, line,
            QStringLiteral("'%1' resolves to '%2', outside the source folder").arg(name, canonical));
    return path;
}

void checkNoCycles(const QString &file, const QVector<TreeLink> &nodes)
{
    QHash<int, const TreeLink *> byKey;
    for (const TreeLink &n : nodes)
        byKey.insert(n.key, &n);
    // 0 unseen, 1 on the current path, 2 known to reach a top node.
    QHash<int, int> state;
    for (const TreeLink &start : nodes) {
        QVector<int> path;
        const TreeLink *n = &start;
        while (n && state.value(n->key) == 0) {
            state.insert(n->key, 1);
            path.append(n->key);
            n = n->parent ? byKey.value(*n->parent) : nullptr;
        }
        // A key marked 1 means the walk has returned to itself: for 3→5→7→5 the message reads 5 ->
        // 7 -> 5 at node 5's line.
        if (n && state.value(n->key) == 1) {
            QStringList chain;
            for (int i = int(path.indexOf(n->key)); i < path.size(); ++i)
                chain << QString::number(path[i]);
            chain << QString::number(n->key);
            throw SourceError(
                file, n->line,
                QStringLiteral("parent links form a cycle: %1").arg(chain.join(QStringLiteral(" -> "))));
        }
        // Settled keys stop later walks at once, so each node is walked only once; a parent key
        // missing from nodes ends a walk like a top node.
        for (int key : path)
            state.insert(key, 2);
    }
}

void checkNotEmpty(const QString &source, int words)
{
    if (words == 0)
        throw std::runtime_error(
            QStringLiteral("course source %1 holds no words (words/NN.tsv): an empty course is not built, "
                           "the output folder is left as it was")
                .arg(source)
                .toUtf8()
                .toStdString());
}

} // namespace hoshi::course
