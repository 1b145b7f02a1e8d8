#pragma once
#include <QString>
#include <QTemporaryDir>

// Copies a folder with everything below it into `to` (created when missing).
void copyTree(const QString &from, const QString &to);

// A private program folder for one test: a copy of the built test course (data files,
// sounds, empty Temp/) in a temporary folder, with HOSHI_HOME pointing at it.
class TestHome
{
public:
    TestHome();
    ~TestHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString &relative) const;

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
