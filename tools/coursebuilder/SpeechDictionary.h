#pragma once
// The dictionary Open JTalk analyses the course texts with: the system dictionary plus the
// course's own entries (names, numbers, readings the system dictionary gets wrong).
//
// Open JTalk reads only one compiled dictionary (sys.dic) and no user dictionaries, so the
// course entries are compiled into a copy of the system dictionary: its entries are read back
// from the binary sys.dic, the course entries (MeCab CSV in Open JTalk's naist-jdic layout)
// are added, and mecab-dict-index compiles the whole. The result is kept in a cache folder
// named by the checksum of the course entries, so it is compiled again only when they change.

#include <QString>

namespace hoshi::course {

// Writes every entry of a compiled MeCab system dictionary as CSV lines
// (surface,left id,right id,cost,features) to `csvPath`; returns the number of entries; throws
// std::runtime_error on a damaged file.
qint64 dumpSystemDictionary(const QString &sysDic, const QString &csvPath);

// Reads the course entries of `userCsv` (lines starting with '#' and empty lines are comments),
// checks their shape and returns them as CSV lines; throws SourceError with file:line.
QStringList readCourseEntries(const QString &userCsv);

// The dictionary folder for Open JTalk: `systemDir` itself when `userCsv` does not exist,
// otherwise a folder under `cacheDir` holding the compiled union; throws on failure.
QString courseDictionary(const QString &systemDir, const QString &userCsv, const QString &cacheDir);

} // namespace hoshi::course
