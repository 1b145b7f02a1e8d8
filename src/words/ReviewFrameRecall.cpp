// The recall drill: the learner hears a word, recalls it, uncovers the word and the meaning and
// judges himself; a right word leaves the drill, a wrong one comes back after the others.
#include "words/ReviewFrame.h"
#include "words/ReviewFramePlace.h"

#include "app/MessageBox.h"
#include "app/StudyRecord.h"
#include "content/TableCursor.h"
#include "words/Drills.h"

#include <QLabel>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace hoshi::words {

namespace {

const QString JudgePrompt = QStringLiteral(" 听到的与所想的是否正确吗？");
const QString ReadAloudPrompt = QStringLiteral("  请大声朗读三遍，并认真记忆！");

} // namespace

void ReviewFrame::setRecallPrompt(const QString &text)
{
    showData(m_recallPrompt, text);
}

void ReviewFrame::recallShowWord()
{
    for (CoverPlace *place : {m_recallWord, m_recallRoma, m_recallMeaning})
        place->clearContent();
    if (m_initialising)
        return;
    showData(m_recallDone, QStringLiteral("完成:") + QString::number(m_recCount - m_wordTemp->rowCount()));
    m_cover.reset();
    setRecallPrompt(RecallPrompt);
    m_judgePages->setCurrentIndex(0);
    playCurrentWord();
}

void ReviewFrame::onPlaceActivated(RecallCover::Place place)
{
    if (m_initialising || !m_wordTemp->isOpen() || m_wordTemp->isEmpty())
        return;
    switch (place) {
    case RecallCover::Place::Word:
        m_recallWord->setContent(wordText(*m_wordTemp));
        break;
    case RecallCover::Place::Roma:
        m_recallRoma->setContent(romaText(*m_wordTemp));
        break;
    case RecallCover::Place::Meaning:
        m_recallMeaning->setContent(meaningText(*m_wordTemp));
        break;
    }
    // The judgement opens once, when the second of word and meaning is uncovered; uncovering
    // again later (also after "错 误") does not bring it back.
    if (m_cover.uncover(place)) {
        m_judgePages->setCurrentIndex(1);
        setRecallPrompt(JudgePrompt);
        m_rightButton->setFocus();
    }
}

void ReviewFrame::onRightClicked()
{
    if (m_judgePages->currentIndex() != 1 || !m_wordTemp->isOpen() || m_wordTemp->isEmpty())
        return;
    recordAnswer(m_wordTemp->text(schema::WordTemp::SoundCode), words::drills::Recall, true);
    if (m_wordTemp->rowCount() < 2) {
        showData(m_recallDone, QStringLiteral("完成:") + QString::number(m_recCount));
        m_judgePages->setCurrentIndex(0);
        const auto answer =
            showMessage(QStringLiteral("提示"),
                        studiedName()
                            + QStringLiteral("\r\n在回想记忆中已经学习完，点击“确定”进入听选记忆功能学习，点"
                                             "击“取消”则重新开始回想记忆学习。"),
                        QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, this, true);
        if (answer == QMessageBox::Ok)
            m_modeButtons[1]->click();
        else
            m_loadTimer->start();
        return;
    }
    bool unused = false;
    removeOrRequeueCurrentWord(*m_wordTemp, true, unused); // the next word is shown and played
    m_judgePages->setCurrentIndex(0);
    setRecallPrompt(RecallPrompt);
    m_recallWord->setFocus();
}

void ReviewFrame::onWrongClicked()
{
    if (m_judgePages->currentIndex() != 1)
        return;
    recordAnswer(m_wordTemp->text(schema::WordTemp::SoundCode), words::drills::Recall, false);
    setRecallPrompt(ReadAloudPrompt);
    m_judgePages->setCurrentIndex(2);
    m_nextButton->setFocus();
    playCurrentWord();
}

void ReviewFrame::onNextClicked()
{
    if (m_judgePages->currentIndex() != 2)
        return;
    m_judgePages->setCurrentIndex(0);
    setRecallPrompt(RecallPrompt);
    removeOrRequeueCurrentWord(*m_wordTemp, false,
                               m_suppressShow); // the word goes to the end; row 1 is shown
    m_recallWord->setFocus();
}

} // namespace hoshi::words
