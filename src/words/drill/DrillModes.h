#pragma once
// The two word frames that share the drill machinery, their modes and unfinished-word store
// tables.

#include "content/CourseSchema.h"

#include <QString>

namespace hoshi::words {

enum class WordFrameKind {
    FirstMemorisation, // FirstMemoFrame: section WordCJ, store table UnFinishedWord1
    Review,            // ReviewFrame: section WordFX, store table UnFinishedWord2
};

// Mode numbers of the first-memorisation frame.
namespace cjmode {
constexpr int Browse = 1;
constexpr int FollowRead = 2;
constexpr int WordByWord = 3;
constexpr int Spelling = 4;
} // namespace cjmode

// Mode numbers of the review frame.
namespace fxmode {
constexpr int Recall = 1;
constexpr int ListenChoose = 2;
constexpr int Dictation = 3;
} // namespace fxmode

inline const QString &WordTempTable = schema::WordTemp::Table;

QString storeTable(WordFrameKind kind); // "UnFinishedWord1" / "UnFinishedWord2"
int modeCount(WordFrameKind kind);      // 4 / 3

} // namespace hoshi::words
