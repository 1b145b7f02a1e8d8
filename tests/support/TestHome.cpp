/*
 * The constructor copies the built test program folder into a fresh temporary folder and adds an
 * empty Temp folder there. It then points HOSHI_HOME at that folder, remembering the previous
 * value. The destructor puts HOSHI_HOME back, and the temporary folder goes with `m_dir`.
 */
#include "TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

void copyTree(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // Each entry's path relative to `from` is rebuilt under `to`, so from/data/x.dat goes to
        // to/data/x.dat.
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(it.filePath());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(it.filePath(), target);
    }
}

TestHome::TestHome() : m_previous(qgetenv("HOSHI_HOME"))
{
    copyTree(QStringLiteral(HOSHI_TEST_PROGRAM_DIR), m_dir.path());
    QDir().mkpath(m_dir.path() + QStringLiteral("/Temp"));
    qputenv("HOSHI_HOME", QFile::encodeName(m_dir.path()));
}

TestHome::~TestHome()
{
    // An empty earlier value is treated as unset, so a HOSHI_HOME that was set to empty ends up
    // unset.
    if (m_previous.isEmpty())
        qunsetenv("HOSHI_HOME");
    else
        qputenv("HOSHI_HOME", m_previous);
}

QString TestHome::file(const QString &relative) const
{
    return m_dir.filePath(relative);
}
