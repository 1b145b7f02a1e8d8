#pragma once
// The word list of a drill: the part list of a lesson, the order of a load, the fresh load of
// a lesson's words into the in-memory working table WordTemp, the display texts of a word and
// the queue operations on the current word.

#include "content/Query.h"
#include "content/TableCursor.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace hoshi::words {

// Items of the part list ("学习内容:") for a lesson name: "单词1", "全部内容" for the two
// lessons with one word group, else "单词1", "单词2", "全部内容" (also for unknown names).
QStringList lessonPartItems(const QString &lessonStr);

// Uniform random integer in 0 .. bound-1 (bound >= 1).
using RandomSource = std::function<int(int bound)>;
// A generator reseeded from the clock when created.
RandomSource clockSeededRandom();

// The order list of a load: the row numbers "1" … "N" as text. With `randomOrder` they are
// drawn one by one: r in 0 … N-1 is drawn (again while r is not below the count of numbers
// left) and the r-th number left moves to the end of the order, so every permutation is
// equally likely. An empty `random` uses clockSeededRandom().
QStringList drawOrder(int n, bool randomOrder, const RandomSource &random = {});

// What to load: the lesson, the selected part (index -1 when none, and its text). With
// `soundCodes` set, the words of those codes in that order instead (codes the course does
// not have are left out; the order is never drawn).
struct LoadRequest
{
    QString lesson;
    int partIndex = -1;
    QString partText;
    bool randomOrder = false;
    std::optional<QStringList> soundCodes;
};

// The part of the review frame that loads the words due today, of every lesson.
inline const QString DueTodayPart = QStringLiteral("今日复习");

// Sets up `query` on DanCi of the word database with the filter of `request`:
// the one-group lessons by exact name; part 0/1: exact "lesson part"; part 2: every group
// whose name contains the lesson name; no part or a list of sound codes: every word. Values
// are bound, never pasted.
void buildSourceQuery(Query &query, const LoadRequest &request);

struct LoadResult
{
    int wordCount = 0; // words loaded
    QStringList order; // source row numbers in the order the working table was filled
};

// Recreates WordTemp in the cursor's database (columns ID, JapaneseFull, HanZi, JiaMing,
// Roma, CiXing, CiYi, Lesson, SoundCode, GD_Flag), fills it with the selection decoded with
// the word key (nulls stay null, GD_Flag "0") in the drawn order, and opens `wordTemp` on
// row 1. Opening emits afterScroll once when there are rows; a frame whose after-scroll
// handler must not react keeps its guard or suppress flag set across the call.
LoadResult freshLoad(TableCursor &wordTemp, const LoadRequest &request, const RandomSource &random = {});

// Drops and recreates an empty WordTemp in `db` (the script every load runs).
void recreateWordTemp(Database &db);

// Display texts of a word.
// HanZi + " (" + JiaMing + ")", or JiaMing when HanZi is null.
QString wordText(const QVariant &hanZi, const QVariant &jiaMing);
// The first word shown after a restore: HanZi + " 『" + JiaMing + "』", or JiaMing.
QString resumedWordText(const QVariant &hanZi, const QVariant &jiaMing);
// HanZi alone, or JiaMing when HanZi is null.
QString headwordText(const QVariant &hanZi, const QVariant &jiaMing);
// "无" when CiYi is null; CiYi alone when CiXing is null; else "[" + CiXing + "] " + CiYi.
QString meaningText(const QVariant &ciXing, const QVariant &ciYi);
// Roma, empty when null.
QString romaText(const QVariant &roma);

// The kana followed by the word's accent mark (content/CourseData.h accentMark) looked up by its
// sound code; the kana alone when the accent is unknown.
QVariant accentedKana(const QVariant &jiaMing, const QVariant &soundCode);

// The same for the current row of the working table (empty texts when it has no row); the
// texts that show the kana add the accent mark.
QString wordText(const TableCursor &wordTemp);
QString resumedWordText(const TableCursor &wordTemp);
QString headwordText(const TableCursor &wordTemp);
QString meaningText(const TableCursor &wordTemp);
QString romaText(const TableCursor &wordTemp);

// Queue operations on the current word.
// `remove` true: deletes the current row; the following row, or the new last row,
// becomes current (afterScroll shows it).
// `remove` false (put back): with `suppressFlag` set, the row is deleted and appended again with
// the same nine data fields (afterScroll handlers that test the flag do nothing); then the
// flag is cleared and the table goes to row 1, which shows that word.
// Does nothing when the table has no rows.
void removeOrRequeueCurrentWord(TableCursor &wordTemp, bool remove, bool &suppressFlag);

} // namespace hoshi::words
