// The listen-and-choose drill: the learner hears a word and picks its meaning (or, for a
// shown meaning, the word) among up to four options; a wrong answer sends the question to the
// end of the round.
#include "words/ReviewFrame.h"
#include "words/WordFrameArt.h"
#include "words/drill/TypedAnswer.h"

#include "app/MessageBox.h"
#include "app/StudyRecord.h"
#include "audio/AudioService.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "words/Drills.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace hoshi::words {

namespace {

namespace col = schema::WordTemp;

// The meaning of an option or prompt: CiYi, with "[CiXing] " before it when there is a part of
// speech; a missing meaning stays empty.
QString choiceMeaning(const QVariant &ciXing, const QVariant &ciYi)
{
    // A null CiYi gives an empty meaning, and a non-null CiXing is put before it in brackets; for
    // example CiXing "名" with CiYi "书" gives "[名] 书", and a null CiXing gives just "书".
    const QString meaning = ciYi.isNull() ? QString() : ciYi.toString();
    return ciXing.isNull() ? meaning
                           : QStringLiteral("[") + ciXing.toString() + QStringLiteral("] ") + meaning;
}

// One caption per option place, indexed by place; each option button's accessible name starts with
// it.
const QString Letters[] = {QStringLiteral("A."), QStringLiteral("B."), QStringLiteral("C."),
                           QStringLiteral("D.")};

} // namespace

// Rows of a question are 1-based, since option row 0 marks an empty place, while valueAt takes a
// 0-based index; row 3 reads index 2. The Meaning side gives the bracketed meaning, the Word side
// the word text.
QString ReviewFrame::answerText(int row, Choice side)
{
    const int at = row - 1;
    if (side == Choice::Meaning)
        return choiceMeaning(m_wordTemp->valueAt(at, col::CiXing), m_wordTemp->valueAt(at, col::CiYi));
    return wordText(
        m_wordTemp->valueAt(at, col::HanZi),
        accentedKana(m_wordTemp->valueAt(at, col::JiaMing), m_wordTemp->valueAt(at, col::SoundCode)));
}

// The accessible names go back to the bare letters too, so a screen reader does not read the last
// question's options once they are gone.
void ReviewFrame::clearChoiceTexts()
{
    m_promptText->clear();
    for (int place = 0; place < ChoiceQuestion::Places; ++place) {
        m_optionTexts[place]->clear();
        m_optionButtons[place]->setAccessibleName(Letters[place]);
    }
}

// The accessible name puts the caption before the number, for example "正确：3", so the count is not
// read as a bare number.
void ReviewFrame::showChoiceCounts()
{
    m_rightCount->setText(QString::number(m_round.rightCount()));
    m_rightCount->setAccessibleName(QStringLiteral("正确：") + m_rightCount->text());
    m_wrongCount->setText(QString::number(m_round.wrongCount()));
    m_wrongCount->setAccessibleName(QStringLiteral("错误：") + m_wrongCount->text());
}

// All four round timers stop first, so no question, mark or round end left over from the old side
// fires. The round restarts empty, and only while listen-and-choose is the current mode does the
// load timer load a new round with the new side.
void ReviewFrame::onChoiceChanged(Choice choice)
{
    m_choice = choice;
    for (QTimer *t : {m_questionTimer, m_nextQuestionTimer, m_rightMarkTimer, m_roundEndTimer})
        t->stop();
    clearChoiceTexts();
    showData(m_chooseDone, QStringLiteral("完成:"));
    showData(m_chooseTotal, QStringLiteral("总共:"));
    m_round.start({});
    showChoiceCounts();
    clearMarks();
    // The prompt is the word and the options meanings, or the other way round.
    const bool chooseMeaning = choice == Choice::Meaning;
    m_promptCaption->setText(chooseMeaning ? QStringLiteral("单词:") : QStringLiteral("词意:"));
    m_promptText->setFont(chooseMeaning ? japaneseFont(20, true) : chineseFont(18, true));
    for (QLabel *text : m_optionTexts)
        text->setFont(chooseMeaning ? chineseFont(15) : japaneseFont(16));
    if (m_mode == fxmode::ListenChoose)
        m_loadTimer->start();
}

// The question timer fires after 1 ms, so the first question is shown once control is back in the
// event loop.
void ReviewFrame::startChoiceRound(const QStringList &rows)
{
    clearChoiceTexts();
    clearMarks();
    m_round.start(rows);
    m_recCount = m_round.total();
    showChoiceCounts();
    showData(m_chooseDone, QStringLiteral("完成:") + QString::number(m_round.done()));
    showData(m_chooseTotal, QStringLiteral("总共:") + QString::number(m_round.total()));
    m_questionTimer->start();
}

// The sound code is cleared before the early return, so a finished or empty round leaves no
// question sound for a late click to record. The table cursor moves to the question's row so that
// the SoundCode read next belongs to it.
void ReviewFrame::onQuestionTimer()
{
    m_questionTimer->stop();
    audio().stopAndClose(AudioService::Channel::Clip);
    m_questionSound.clear();
    if (m_round.finished() || !m_wordTemp->isOpen() || m_wordTemp->isEmpty())
        return;
    const ChoiceQuestion &q = m_round.nextQuestion(m_random);
    m_wordTemp->moveTo(q.row);
    m_questionSound = m_wordTemp->text(col::SoundCode);

    const Choice options = m_choice;
    // The prompt is always the other side from the options: choosing meanings shows the word as
    // the prompt.
    const Choice prompt = m_choice == Choice::Meaning ? Choice::Word : Choice::Meaning;
    m_promptText->setText(answerText(q.row, prompt));
    m_promptText->setAccessibleName(m_promptCaption->text() + m_promptText->text());
    for (int place = 0; place < ChoiceQuestion::Places; ++place) {
        const int row = q.options[place];
        // A zero row is an empty place: its text stays blank and its button is disabled, so it
        // cannot be answered.
        const QString text = row != 0 ? answerText(row, options) : QString();
        m_optionTexts[place]->setText(text);
        m_optionButtons[place]->setEnabled(row != 0);
        m_optionButtons[place]->setAccessibleName(Letters[place] + QLatin1Char(' ') + text);
    }
    clearMarks();
    showPrompt();
    playWord(m_questionSound);
}

void ReviewFrame::showPrompt()
{
    m_promptText->setVisible(m_showPromptBox->isChecked());
}

// The picture and the accessible name are always set; `shown` decides only whether the mark is
// visible.
void ReviewFrame::setMark(int place, bool right, bool shown)
{
    QLabel *mark = m_optionMarks[place];
    mark->setPixmap(right ? m_rightMark : m_wrongMark);
    mark->setAccessibleName(right ? QStringLiteral("正确") : QStringLiteral("错误"));
    mark->setVisible(shown);
}

void ReviewFrame::clearMarks()
{
    for (QLabel *mark : m_optionMarks) {
        mark->clear();
        mark->setAccessibleName(QString());
        mark->hide();
    }
}

void ReviewFrame::onOptionClicked(int place)
{
    // answer() gives no value for a second click on the same question or a click on an empty
    // place, so only the first answer is recorded and counted.
    const std::optional<bool> right = m_round.answer(place);
    if (!right)
        return; // answered already, or an empty place
    recordAnswer(m_questionSound, words::drills::ListenChoose, *right);
    clearMarks();
    setMark(place, *right, true);
    showChoiceCounts();
    playFeedbackSound(*right, audio());
    showData(m_chooseDone, QStringLiteral("完成:") + QString::number(m_round.done()));
    if (m_round.finished()) {
        m_roundEndTimer->start();
    } else {
        // A wrong answer waits 2500 ms instead of 1500 ms before the next question, leaving more
        // time to see where the right answer was.
        m_nextQuestionTimer->setInterval(*right ? 1500 : 2500);
        m_nextQuestionTimer->start();
    }
    // This runs after right and wrong answers alike: after 500 ms the right place gets its mark,
    // so after a wrong click both marks show.
    m_rightMarkTimer->start();
}

void ReviewFrame::onRightMarkTimer()
{
    m_rightMarkTimer->stop();
    // question() is still the question just answered, because the next one is picked only when the
    // question timer fires.
    setMark(m_round.question().rightPlace, true, true);
}

void ReviewFrame::onNextQuestionTimer()
{
    m_nextQuestionTimer->stop();
    clearChoiceTexts();
    clearMarks();
    m_questionTimer->start();
}

void ReviewFrame::onRoundEndTimer()
{
    m_roundEndTimer->stop();
    showMessage(QStringLiteral("提示"),
                QStringLiteral("「") + studiedName()
                    + QStringLiteral("」 在听选练习中已学习完，可以继续选择新的内容进行听选练习。"),
                QMessageBox::Information, QMessageBox::Ok, this);
    // After the message the load timer starts a new load, so the drill begins again.
    m_loadTimer->start();
}

} // namespace hoshi::words
