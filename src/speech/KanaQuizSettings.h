#pragma once
// Every setting the kana quiz reads or writes (section WSYExercise), in one place.

namespace hoshi::speech {

enum class QuizMode { Choose = 0, Write = 1 };

// The five options of the option bar, as loaded for a round.
struct QuizOptions
{
    bool random = true;
    bool soundPrompt = true;
    bool scriptPrompt = true;
    bool romanPrompt = true;
    bool rightPrompt = true;
};

enum class QuizOption { Random, SoundPrompt, ScriptPrompt, RomanPrompt, RightPrompt };

namespace quizsettings {
QuizMode mode();                    // LXMode
bool katakana();                    // JMMode: 1 = katakana practised
int contentIndex(QuizMode mode);    // LX_ContentIndex / PX_ContentIndex (never written here)
QuizOptions options(QuizMode mode); // LX_… / PX_…
void writeOption(QuizMode mode, QuizOption option, bool value);
} // namespace quizsettings

} // namespace hoshi::speech
