#pragma once
// How the word lists' load and save steps speak to the learner. They show nothing themselves:
// the frame answers through its message boxes (MessagePrompt), a test through a script.

#include <QString>

namespace hoshi::words {

class LearnerPrompt
{
public:
    virtual ~LearnerPrompt() = default;
    // A yes/no question (the offer to continue unfinished words); true for yes.
    virtual bool confirm(const QString &question) = 0;
    // A note (the stored words are lost and the lesson loads afresh).
    virtual void inform(const QString &note) = 0;
    // A warning (a damaged store was set aside).
    virtual void warn(const QString &notice) = 0;
};

} // namespace hoshi::words
