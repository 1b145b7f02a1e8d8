#pragma once
// The unfinished-word store: when a word frame closes in the middle of a drill, its working
// table goes to the frame's table in the database "UnFinishedDB" (data/TempDB.dat) and the
// progress keys to the frame's settings section; the next load in a drill mode offers to
// continue. Also the mode a frame opens in.

#include "words/drill/DrillModes.h"
#include "words/drill/LearnerPrompt.h"
#include "words/drill/WordList.h"

#include <QString>
#include <QStringList>

namespace hoshi::words {

// Path of the review frame's pending-question file data/WZStrList.dat.
QString pendingQuestionsFile();

// Save step of a frame about to be freed, in its current `mode`: writes the progress keys
// and, with words left in a drill mode, copies WordTemp into the frame's store table (one
// transaction: the store holds either the old or the new copy). `wordTemp` gives the row
// count and the current row (follow-read). `pendingQuestions` is the review frame's list
// of pending listen-and-choose questions (row numbers), written to data/WZStrList.dat.
// A damaged store set aside on the way is told through `prompt`.
void saveOnClose(WordFrameKind kind, int mode, const TableCursor &wordTemp, LearnerPrompt &prompt,
                 const QStringList &pendingQuestions = {});

// Copies the in-memory WordTemp (when it exists) into the frame's store table.
void copyToStore(WordFrameKind kind);

// Resume check of the load step: when FinishProgress is 1 and `mode` is a drill mode, asks
// the question the mode calls for (prompt.confirm), resets the progress keys and tells whether
// the learner chose to continue. Nothing is asked or written in the first-memorisation browse
// mode.
bool resumeCheck(WordFrameKind kind, int mode, LearnerPrompt &prompt);

// The question text for a count of words left.
QString countQuestion(int n);
inline const QString FollowReadQuestion = QStringLiteral("上次未学完，是否要接着继续学完吗？");
// The note shown when the stored words are gone and the lesson is loaded afresh.
inline const QString StoreLostNote = QStringLiteral("上次未学完的单词记录已丢失，将重新载入本课单词。");

// Copies the frame's store table into the cursor's database as WordTemp and opens `wordTemp`
// on row 1. Returns the row count, or -1 (nothing changed) when the store table is missing.
int restoreFromStore(WordFrameKind kind, TableCursor &wordTemp);

// Reads data/WZStrList.dat: one row number per line. Empty when the file is missing.
QStringList readPendingQuestions(bool *exists = nullptr);
// Writes the list, lines ended by CR LF, replacing the file only when complete.
void writePendingQuestions(const QStringList &rows);

struct LoadOutcome
{
    bool restored = false;
    int wordCount = 0;            // words at this load (restore: the words that were left)
    QStringList order;            // fresh load: the order list
    int restoreRow = 0;           // follow-read restore: row to show (1-based)
    QStringList pendingQuestions; // listen-and-choose restore: the pending questions
};

// The load step: resume check, then a restore from the store, or a fresh load. When the
// stored words (or, in listen-and-choose, the pending-question file) are missing at a
// restore, the learner gets StoreLostNote (prompt.inform) and the lesson is loaded afresh.
LoadOutcome loadWords(WordFrameKind kind, int mode, TableCursor &wordTemp, const LoadRequest &request,
                      LearnerPrompt &prompt, const RandomSource &random = {});

// The mode a frame opens in.
struct OpeningMode
{
    int mode = 0;                // 1..modeCount, 0: none
    bool showCompletion = false; // FinishProgress 2: show the completion message
};
// FinishProgress 0: first mode; 1: mode UnfinishedWZ (none when out of range); 2: first
// mode with the completion message; any other value: none.
OpeningMode modeOnOpening(int finishProgress, int unfinishedWZ, int modes);
// Same, reading FinishProgress (default 0) and UnfinishedWZ (default 1) of the frame's section
// (after completing a save that was cut off; news of a damaged store goes to `prompt`).
OpeningMode modeOnOpening(WordFrameKind kind, LearnerPrompt &prompt);

} // namespace hoshi::words
