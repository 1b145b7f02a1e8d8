#pragma once
// Helpers shared by the fuzz targets: cutting one input into parts and a scratch folder.

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace hoshi::fuzz {

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The part before the first `separator` (moved out of *rest), or all of *rest when there is none.
inline QByteArray takePart(QByteArray *rest, char separator)
{
    const qsizetype at = rest->indexOf(separator);
    if (at < 0)
        return std::exchange(*rest, QByteArray());
    QByteArray part = rest->left(at);
    rest->remove(0, at + 1);
    return part;
}

// A folder for files the target writes, made once per process and removed at its end.
inline QString scratchPath(const QString &name)
{
    static QTemporaryDir dir;
    return QDir(dir.path()).filePath(name);
}

// A broken property of the code under test: report it and stop as a crash would.
[[noreturn]] inline void propertyFailed(const char *what)
{
    std::fprintf(stderr, "property failed: %s\n", what);
    std::abort();
}

} // namespace hoshi::fuzz
