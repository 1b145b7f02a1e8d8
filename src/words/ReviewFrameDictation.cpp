// The dictation drill: the learner hears a word, with the romanisation and meaning or less as a
// hint, and types it; a wrong word comes back after the others.
#include "words/ReviewFrame.h"
#include "words/drill/TypedAnswer.h"

#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/StudyRecord.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "words/Drills.h"
#include "words/SettingKeys.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace hoshi::words {

void ReviewFrame::applyDictationLevel()
{
    int level = 0;
    for (int i = 0; i < int(m_levelButtons.size()); ++i)
        if (m_levelButtons[i]->isChecked())
            level = i + 1;
    if (level == 0)
        return; // no level chosen: the labels keep their visibility
    // The word is always hidden until the answer; level 1 shows romanisation and meaning,
    // level 2 the meaning only, level 3 nothing.
    m_dictWord->setVisible(false);
    m_dictRoma->setVisible(level == 1);
    m_dictMeaning->setVisible(level <= 2);
}

void ReviewFrame::onDictationLevelClicked(int level)
{
    cfg::WordFX::TXie_Learn_Mode.write(level);
    // While a result shows, the answer stays revealed; the next word gets the new level.
    if (!m_dictationTimer->isActive())
        applyDictationLevel();
    if (m_mode == fxmode::Dictation)
        m_answerBox->setFocus();
}

void ReviewFrame::dictationShowWord(bool resumed)
{
    for (QLabel *l : {m_dictWord, m_dictRoma, m_dictMeaning, m_resultPicture})
        l->clear();
    m_resultPicture->setAccessibleName(QString());
    m_answerBox->clear();
    applyDictationLevel();
    if (!m_wordTemp->isOpen() || m_wordTemp->isEmpty())
        return;
    showData(m_dictWord, resumed ? headwordText(*m_wordTemp) : wordText(*m_wordTemp));
    showData(m_dictRoma, romaText(*m_wordTemp));
    showData(m_dictMeaning, meaningText(*m_wordTemp));
    showData(m_dictDone, QStringLiteral("完成:") + QString::number(m_recCount - m_wordTemp->rowCount()));
    m_answerBox->setFocus();
    playCurrentWord();
}

void ReviewFrame::onAnswerEntered()
{
    // While the result shows, the answer is given: a second Enter changes nothing.
    if (m_dictationTimer->isActive() || m_initialising)
        return;
    const AnswerDecision decision = checkTypedAnswer(m_answerBox->text(), *m_wordTemp, &audio());
    if (!decision.checked)
        return;
    recordAnswer(m_wordTemp->text(schema::WordTemp::SoundCode), words::drills::Dictation, decision.right);
    m_dictationRight = decision.right;
    m_resultPicture->setPixmap(decision.right ? m_rightMark : m_wrongMark);
    m_resultPicture->setAccessibleName(decision.right ? QStringLiteral("正确") : QStringLiteral("错误"));
    for (QLabel *l : {m_dictWord, m_dictRoma, m_dictMeaning})
        l->setVisible(true);

    if (decision.drillEnded) {
        showData(m_dictDone, QStringLiteral("完成:") + QString::number(m_recCount));
        const auto answer =
            showMessage(QStringLiteral("提示"),
                        studiedName()
                            + QStringLiteral("\r\n在听写记忆中已经学习完，点击“确定”选择新的课程进行学习，点"
                                             "击“取消”则重新开始听写记忆学习。"),
                        QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, this, true);
        if (answer == QMessageBox::Ok) {
            m_hintTimer->setInterval(500); // the hint points at the lesson choice
            m_hintTimer->start();
        } else {
            m_loadTimer->start();
        }
        return;
    }
    m_dictationTimer->setInterval(decision.resultInterval);
    m_dictationTimer->start();
}

void ReviewFrame::onDictationResultTimer()
{
    m_dictationTimer->stop();
    removeOrRequeueCurrentWord(*m_wordTemp, m_dictationRight, m_suppressShow);
}

} // namespace hoshi::words
