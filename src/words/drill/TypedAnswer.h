#pragma once
// The check of a typed answer (spelling and dictation drills) and the feedback sounds.
// The frame owns the answer box, the result picture and the result timer; this gives the
// decisions.

#include "content/TableCursor.h"

#include <QString>
#include <QVariant>

namespace hoshi {
class AudioService;
}

namespace hoshi::words {

// Removes leading and trailing characters up to and including the blank (code <= 32).
QString trimBlanks(const QString &text);

// Exact, case-sensitive comparison: right when `answer` equals HanZi or JiaMing, or only
// JiaMing when HanZi is null.
bool answerMatches(const QString &answer, const QVariant &hanZi, const QVariant &jiaMing);

struct AnswerDecision
{
    bool checked = false;    // false: the trimmed answer was empty, nothing happens
    bool right = false;      // the answer is right
    bool drillEnded = false; // fewer than 2 rows: the last word was answered; show the end message
    int resultInterval = 0;  // result timer in ms (1500 right, 3500 wrong) when the drill goes on
};

// Checks the answer box's text against the current word of the working table and plays the
// feedback sound through `audio` (when given). Decides only: the frame shows the picture, reveals the labels
// and then either shows its end message or starts its result timer with `resultInterval`, whose tick removes
// the word when right and puts it back when wrong (removeOrRequeueCurrentWord).
AnswerDecision checkTypedAnswer(const QString &typed, const TableCursor &wordTemp, AudioService *audio);

// Path of ok.wav (right) or no.wav (wrong) in the program folder, or empty when the feedback
// sounds are off (System/Sound_TS) or the file is missing.
QString feedbackSoundFile(bool right);

// Plays the feedback sound on the effect channel (nothing when the sounds are off).
void playFeedbackSound(bool right, AudioService &audio);

} // namespace hoshi::words
