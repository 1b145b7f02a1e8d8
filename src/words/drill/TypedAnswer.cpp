#include "words/drill/TypedAnswer.h"

#include "app/AboutForm.h"
#include "app/Globals.h"
#include "app/SettingsFile.h"
#include "audio/SoundPlay.h"
#include "content/CourseSchema.h"
#include "content/ProgramFolder.h"

#include <QFile>

namespace hoshi::words {

namespace {
constexpr int FeedbackPlayer = 3;
constexpr int RightInterval = 1500;
constexpr int WrongInterval = 3500;
} // namespace

QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

bool answerMatches(const QString &answer, const QVariant &hanZi, const QVariant &jiaMing)
{
    const bool kana = !jiaMing.isNull() && answer == jiaMing.toString();
    if (hanZi.isNull())
        return kana;
    return answer == hanZi.toString() || kana;
}

AnswerDecision checkTypedAnswer(const QString &typed, const TableCursor &wordTemp)
{
    AnswerDecision d;
    const QString answer = trimBlanks(typed);
    if (answer.isEmpty() || !wordTemp.isOpen() || wordTemp.isEmpty())
        return d;
    d.checked = true;
    d.right = answerMatches(answer, wordTemp.value(schema::WordTemp::HanZi),
                            wordTemp.value(schema::WordTemp::JiaMing));
    playFeedbackSound(d.right);
    d.drillEnded = wordTemp.rowCount() < 2;
    d.resultInterval = d.right ? RightInterval : WrongInterval;
    return d;
}

QString feedbackSoundFile(bool right)
{
    if (!settings().ReadBool(QStringLiteral("System"), QStringLiteral("Sound_TS"), true))
        return {};
    const QString path = programPath(right ? QStringLiteral("ok.wav") : QStringLiteral("no.wav"));
    return QFile::exists(path) ? path : QString();
}

void playFeedbackSound(bool right, SoundPlay *player)
{
    const QString path = feedbackSoundFile(right);
    if (path.isEmpty())
        return;
    if (!player && g::AboutForm)
        player = g::AboutForm->soundPlay();
    if (!player)
        return;
    player->StopSound(FeedbackPlayer);
    if (player->LoadSound(FeedbackPlayer, path))
        player->PlaySound(FeedbackPlayer);
}

} // namespace hoshi::words
