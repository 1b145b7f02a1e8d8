#pragma once
// State types of the first-memorisation frame: its study modes, the hint levels of the two
// drill pages and the rounds of the word-by-word drill.

#include "words/drill/DrillModes.h"

namespace hoshi::words {

// The four modes; the value is the mode number stored in UnfinishedWZ.
enum class StudyMode {
    Browse = cjmode::Browse,
    FollowRead = cjmode::FollowRead,
    WordByWord = cjmode::WordByWord,
    Spelling = cjmode::Spelling,
};

inline constexpr StudyMode StudyModes[] = {StudyMode::Browse, StudyMode::FollowRead, StudyMode::WordByWord,
                                           StudyMode::Spelling};

// What a drill page shows of a word before it is answered (ZC_Learn_Mode / PX_Learn_Mode).
enum class HintLevel {
    Word = 1,      // 单词认知: the word only
    Meaning = 2,   // 词义认知: romanisation and meaning
    Listening = 3, // 听力认知: nothing, the word is only heard
};

struct HintVisibility
{
    bool word;
    bool roma;
    bool meaning;
};

constexpr HintVisibility hintVisibility(HintLevel level)
{
    return {level == HintLevel::Word, level == HintLevel::Meaning, level == HintLevel::Meaning};
}

// A stored level outside 1..3 is shown as level 1.
constexpr HintLevel hintLevelFromSetting(int value)
{
    return value == 2 ? HintLevel::Meaning : value == 3 ? HintLevel::Listening : HintLevel::Word;
}

// Where the word-by-word drill stands with the current word; each round has its own answer
// buttons.
enum class WordByWordRound {
    Asking,     // 记 得 / 不记得, the countdown runs
    Confirming, // 正 确 / 错 误
    Reading,    // 下一个
};

} // namespace hoshi::words
