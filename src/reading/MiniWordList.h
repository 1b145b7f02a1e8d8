#pragma once
// The words of the mini word strip: the working table WordMini in the in-memory database.

#include "words/drill/WordList.h"

#include <QString>

namespace hoshi {
class Database;
}

namespace hoshi::reading {

inline const QString WordMiniTable = QStringLiteral("WordMini");

// Recreates WordMini in `db` and fills it with the words of every word group whose lesson
// name contains `lesson`, decoded with the word key, in play order: table order, or drawn at
// random (words::drawOrder) with `randomOrder`. JapaneseFull is the written form, or the kana
// for a word without one. Returns the number of words.
int loadWordMini(Database &db, const QString &lesson, bool randomOrder,
                 const words::RandomSource &random = {});

} // namespace hoshi::reading
