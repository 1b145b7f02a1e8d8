#pragma once
// The progress keys of a word frame are saved together with its unfinished-word store. The
// store lives in data/TempDB.dat and the keys in Config.ini, two files that cannot change in
// one step; so the store's transaction also holds a copy of the keys (table UnFinishedKeys),
// marked as written once Config.ini has them. A save cut off in between leaves the copy
// unmarked, and the next read of the keys completes it: the learner gets exactly the old or
// the new progress.

#include "words/drill/DrillModes.h"
#include "words/drill/LearnerPrompt.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace hoshi {
class Database;
}

namespace hoshi::words {

// What one save writes; keys left empty keep their value.
struct ProgressWrite
{
    std::optional<int> FinishProgress;
    std::optional<int> UnfinishedWZ;
    std::optional<int> ResidualRecordCount;
    std::optional<int> RecordWZ;
    std::optional<QStringList> pendingQuestions; // data/WZStrList.dat (listen-and-choose)
};

// The store, opened on first use. A damaged store is set aside and started afresh; the
// learner is told once, through the first prompt given (without one the news waits).
Database &unfinishedStore(LearnerPrompt *prompt = nullptr);

// One save: in one store transaction, WordTemp of `words` (when given) becomes the frame's
// store table and the copy of the keys is recorded; then the pending-question file and the
// keys are written and the copy is marked written. Throws DbError when the store cannot be
// written (nothing has changed then) or the pending-question file cannot be written.
void saveProgress(WordFrameKind kind, const ProgressWrite &write, Database *words,
                  LearnerPrompt *prompt = nullptr);

// Completes a save that was cut off: writes the keys (and pending questions) the store's
// copy holds when they were not marked written. Returns false when the store cannot be read.
bool completeInterruptedSave(WordFrameKind kind, LearnerPrompt *prompt = nullptr);

} // namespace hoshi::words
