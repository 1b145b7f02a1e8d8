/*
 * Checks a typed answer against the current row of the working table and picks the feedback sound
 * and the result-timer delay. checkTypedAnswer trims the text and compares it through
 * answerMatches, then plays the sound through playFeedbackSound, which gets its path from
 * feedbackSoundFile.
 */
#include "words/drill/TypedAnswer.h"

#include "app/Globals.h"
#include "app/Settings.h"
#include "audio/AudioService.h"
#include "content/CourseSchema.h"
#include "content/ProgramFolder.h"

#include <QFile>

namespace hoshi::words {

namespace {
constexpr int RightInterval = 1500;
constexpr int WrongInterval = 3500;
} // namespace

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code up to 32 is trimmed, including space, tab, CR and LF, so " \tさくら\r\n" gives
    // "さくら"; an all-blank text gives an empty string.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool answerMatches(const QString &answer, const QVariant &hanZi, const QVariant &jiaMing)
{
    // The kana test is worked out first so that a null HanZi still matches on JiaMing; a null
    // JiaMing never matches.
    const bool kana = !jiaMing.isNull() && answer == jiaMing.toString();
    if (hanZi.isNull())
        return kana;
    return answer == hanZi.toString() || kana;
}

AnswerDecision checkTypedAnswer(const QString &typed, const TableCursor &wordTemp, AudioService *audio)
{
    AnswerDecision d;
    const QString answer = trimBlanks(typed);
    // Empty answer or no current row: the decision stays unchecked, with no sound and an interval
    // of 0.
    if (answer.isEmpty() || !wordTemp.isOpen() || wordTemp.isEmpty())
        return d;
    d.checked = true;
    d.right = answerMatches(answer, wordTemp.value(schema::WordTemp::HanZi),
                            wordTemp.value(schema::WordTemp::JiaMing));
    if (audio)
        playFeedbackSound(d.right, *audio);
    // With one row left, the answered word was the last one, so the drill ends whether the answer
    // is right or wrong.
    d.drillEnded = wordTemp.rowCount() < 2;
    d.resultInterval = d.right ? RightInterval : WrongInterval;
    return d;
}

QString feedbackSoundFile(bool right)
{
    if (!cfg::System::Sound_TS.read())
        return {};
    const QString path = programPath(right ? QStringLiteral("ok.wav") : QStringLiteral("no.wav"));
    return QFile::exists(path) ? path : QString();
}

void playFeedbackSound(bool right, AudioService &audio)
{
    const QString path = feedbackSoundFile(right);
    if (!path.isEmpty())
        audio.playFile(AudioService::Channel::Effect, path);
}

} // namespace hoshi::words
