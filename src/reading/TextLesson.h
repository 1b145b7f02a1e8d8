#pragma once
// The texts of a lesson: its parts ("前文", "会话", "读解文", "全部内容"), the selection of
// its sentences from `KeWen` and the decoded working table `TextTemp` that the reader shows.

#include "content/CourseSchema.h"

#include <QString>
#include <QStringList>

namespace hoshi {
class Database;
class Query;
} // namespace hoshi

namespace hoshi::reading {

inline const QString AllParts = QStringLiteral("全部内容");
inline const QString &WorkingTable = schema::TextTemp::Table;

// The parts offered for a lesson name of the catalogue: lessons 2 to 5 have 前文 and 会话,
// lessons 6 to 20 also 读解文, each list ending with 全部内容; other names have none.
QStringList textParts(const QString &lesson);
// Index of 全部内容 in that list: 2 for lessons 2 to 5, 3 for every other name.
int allPartsIndex(const QString &lesson);

// Sets `query` to the sentences of `lesson` for the selected part (index into textParts,
// -1 for none): one part by exact name, every part by containment, no filter for -1.
void selectSentences(Query &query, const QString &lesson, int partIndex, const QString &partText);

// What the full-screen lesson bar shows: the lesson and the part, or the lesson alone for
// 全部内容 or when no part is selected.
QString lessonBarText(const QString &lesson, int partIndex, const QString &partText);

// Recreates `TextTemp` in `memory` and fills it with the rows of the open `source` in order,
// the sentence and translation decoded with `textKey`. Returns the row count.
int fillWorkingTable(Query &source, Database &memory, const QString &textKey);

} // namespace hoshi::reading
