#pragma once
// The repeat-after tool's list of items: the random order of a lesson's rows, the working
// table WordTextTemp they are copied into (decoded), the texts an item shows and the rule
// for the previous and next buttons.

#include "content/CourseData.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace hoshi {
class Database;
class TableCursor;
} // namespace hoshi

namespace hoshi::speech {

inline const QString WordTextTempTable = QStringLiteral("WordTextTemp");

// What the tool steps through; the values are those stored in VoiceRepeat/LearnContent.
enum class LearnContent { Words = 0, Sentences = 1 };

// Draws an index in 0 .. n-1.
using DrawIndex = std::function<int(int n)>;

// The row numbers "1" .. "n", shuffled when `randomOrder` is set: an index is drawn over the
// full count and taken when it is below the count of numbers left. Without `draw` a
// generator seeded from the clock is used.
QStringList repeatOrder(int n, bool randomOrder, const DrawIndex &draw = {});

// Recreates WordTextTemp in `db` with the columns of `content` and fills it with the rows in
// `order` (1-based numbers into the rows). Words take JapaneseFull from HanZi, or from
// JiaMing when the word has no HanZi.
void fillWordTextTemp(Database &db, const QList<content::Word> &words, const QStringList &order);
void fillWordTextTemp(Database &db, const QList<content::Sentence> &sentences, const QStringList &order);

// The three texts an item shows.
struct ItemTexts
{
    QString japanese;
    QString roman;
    QString chinese;
    bool operator==(const ItemTexts &) const = default;
};

// A word: its written form with the kana in brackets (the kana alone without a written
// form), the romanisation, and the meaning with its part of speech in square brackets
// ("无" without a meaning).
ItemTexts wordTexts(const content::Word &word);
// The current row of WordTextTemp; "无" as meaning when a word table is empty.
ItemTexts currentTexts(const TableCursor &table, LearnContent content);

// Whether "上一个" and "下一个" are enabled at record `recNo` (1-based) of `count` rows. The
// first record disables previous and enables next, also when it is the only one.
struct Navigation
{
    bool previous = false;
    bool next = false;
    bool operator==(const Navigation &) const = default;
};
Navigation navigationAt(int recNo, int count);

} // namespace hoshi::speech
