// The word-by-word drill (15-second self-check) and the spelling drill.
#include "app/Clock.h"
#include "words/WordFrame01.h"
#include "words/drill/TypedAnswer.h"
#include "words/drill/WordList.h"

#include "app/Globals.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "content/TableCursor.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QToolButton>

namespace hoshi::words {

namespace {

// Callers always append a seconds count to this question: 15 when a word is first asked, then the
// seconds left from ZC_JSTimerTimer.
const QString AskPrompt = QStringLiteral(" 您是否记得这个单词？判断时间(秒)：");
// Shown with the read-aloud answer page, both after "不记得" and when the countdown runs out.
const QString ReadPrompt = QStringLiteral(" 请大声朗读三遍，并认真记忆！");

} // namespace

// Page 3 reads the ZC radio buttons and any other page reads the PX ones; the result is the
// 1-based position of the checked button.
int TWordFrame01::hintLevel(int page) const
{
    const QList<QRadioButton *> buttons =
        page == 3 ? QList<QRadioButton *>{ZC_sRadioButton1, ZC_sRadioButton2, ZC_sRadioButton3}
                  : QList<QRadioButton *>{PX_sRadioButton1, PX_sRadioButton2, PX_sRadioButton3};
    for (int i = 0; i < 3; ++i)
        if (buttons[i]->isChecked())
            return i + 1;
    // No button checked falls back to level 1.
    return 1;
}

// Level 1 shows only the word, level 2 shows only the romanisation and meaning, and level 3 hides
// all three labels; their text is kept, so a later reveal can show it.
void TWordFrame01::applyHintLevel(int page)
{
    QLabel *word = page == 3 ? ZC_DispLabel : PX_DispLabel;
    QLabel *roma = page == 3 ? ZC_RomanLabel : PX_RomanLabel;
    QLabel *meaning = page == 3 ? ZC_ChineseLabel : PX_ChineseLabel;
    const int level = hintLevel(page);
    word->setVisible(level == 1);
    roma->setVisible(level == 2);
    meaning->setVisible(level == 2);
}

// The new level is saved under the page's own setting key, so the two drill pages keep separate
// levels.
void TWordFrame01::hintLevelClicked(int page, int level)
{
    applyHintLevel(page);
    (page == 3 ? cfg::WordCJ::ZC_Learn_Mode : cfg::WordCJ::PX_Learn_Mode).write(level);
    // On the spelling page, focus goes back to the typing box so a radio click does not interrupt
    // typing.
    if (page == 4)
        sEdit1->setFocus();
}

// ZC_JSTimer repeats every 100 ms (set in the constructor) and compares the seconds since Old_Time
// with ZC_QS_Time, so both must be reset together before it starts.
void TWordFrame01::startCountdown()
{
    Old_Time = clock::tickCount();
    ZC_QS_Time = 15;
    ZC_JSTimer.start();
}

// The page number is the stack index plus one: 3 is word-by-word and 4 is spelling.
void TWordFrame01::drillShowWord(bool first, bool restored)
{
    const int page = sPageControl1->currentIndex() + 1;
    // A later call does nothing while ZC_PX_LearnWCQK_BZ is set; a first call always clears the
    // flag and goes on.
    if (!first && ZC_PX_LearnWCQK_BZ)
        return;
    ZC_PX_LearnWCQK_BZ = false;
    TableCursor &t = *ABSQuery_Temp;
    QLabel *word = page == 3 ? ZC_DispLabel : PX_DispLabel;
    QLabel *roma = page == 3 ? ZC_RomanLabel : PX_RomanLabel;
    QLabel *meaning = page == 3 ? ZC_ChineseLabel : PX_ChineseLabel;
    word->clear();
    roma->clear();
    meaning->clear();
    // Done equals RecCount minus the rows still in the cursor; for example, RecCount 20 with 18
    // rows left shows 完成:2.
    const QString done = QStringLiteral("完成:%1").arg(RecCount - t.rowCount());
    if (page == 3) {
        ZC_JSLabel->setText(done);
        if (first) {
            ZC_RecCount_Label->setText(QStringLiteral("总共:%1").arg(RecCount));
            // A new round after the end message starts from the question as well.
            sPageControl2->setCurrentIndex(0);
            sLabel7->setText(AskPrompt + QString::number(15));
        }
    } else {
        PX_JSLabel->setText(done);
        if (first)
            PX_RecCount_Label->setText(QStringLiteral("总共:%1").arg(RecCount));
        Image2->clear();
        sEdit1->clear();
    }
    // Visibility is set before the text is filled, so a hidden label still gets the current word's
    // text for a later reveal.
    applyHintLevel(page);
    if (!t.isEmpty()) {
        // A restored session uses resumedWordText instead of wordText for the word itself.
        word->setText(restored ? resumedWordText(t) : wordText(t));
        // The romanisation label stays empty when the Roma field is null.
        if (!t.isNull(QStringLiteral("Roma")))
            roma->setText(romaText(t));
        meaning->setText(meaningText(t));
    }
    // The first word sounds through the page's pronounce button; each later word plays directly.
    // Only the word-by-word page restarts its countdown for every word.
    if (page == 3) {
        startCountdown();
        if (first)
            sSpeedButton11->click();
        else
            playCurrentWord();
    } else if (first) {
        sSpeedButton12->click();
    } else {
        playCurrentWord();
    }
}

void TWordFrame01::ZC_JSTimerTimer()
{
    // Whole seconds since startCountdown, wrapped at 60; for example, 7400 ms gives 7, and the
    // prompt shows 15 - 7 = 8.
    const int elapsed = int(((clock::tickCount() - Old_Time) / 1000) % 60);
    // Time runs out when elapsed reaches ZC_QS_Time + 1 (16 s), one second after the prompt shows
    // 0. The timer stops, the read-aloud page opens, the word sounds and the answer labels are
    // revealed.
    if (elapsed == ZC_QS_Time + 1) {
        ZC_JSTimer.stop();
        sPageControl2->setCurrentIndex(2);
        sLabel7->setText(ReadPrompt);
        sSpeedButton11->click();
        showAnswerLabels(ZC_DispLabel, ZC_RomanLabel, ZC_ChineseLabel);
    } else {
        sLabel7->setText(AskPrompt + QString::number(ZC_QS_Time - elapsed));
    }
}

// "记得": stops the countdown, reveals the answer and opens the right/wrong page (index 1) so the
// user can judge their own recall.
void TWordFrame01::sSpeedButton6Click()
{
    sPageControl2->setCurrentIndex(1);
    sLabel7->setText(QStringLiteral(" 您确认正确记住了吗？"));
    ZC_JSTimer.stop();
    showAnswerLabels(ZC_DispLabel, ZC_RomanLabel, ZC_ChineseLabel);
    playCurrentWord();
    sSpeedButton8->setFocus();
}

// "不记得": stops the countdown and goes straight to the read-aloud page (index 2), with focus on
// "下一个".
void TWordFrame01::sSpeedButton7Click()
{
    sPageControl2->setCurrentIndex(2);
    sLabel7->setText(ReadPrompt);
    ZC_JSTimer.stop();
    showAnswerLabels(ZC_DispLabel, ZC_RomanLabel, ZC_ChineseLabel);
    playCurrentWord();
    sSpeedButton10->setFocus();
}

// "正确": with fewer than 2 rows left, this was the last word, so the count is set to the total and
// the round-end choice is shown.
void TWordFrame01::sSpeedButton8Click()
{
    if (ABSQuery_Temp->rowCount() < 2) {
        ZC_JSLabel->setText(QStringLiteral("完成:%1").arg(RecCount));
        const auto answer =
            showMessage(QStringLiteral("提示"),
                        Lesson
                            + QStringLiteral("\r\n在逐词记忆中已经学习完，点击“确定”进入拼写记忆功能学习，"
                                             "点击“取消”则重新开始逐词记忆学习。"),
                        QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, this, true);
        // OK moves on to the spelling drill by clicking its mode button; Cancel starts the
        // single-shot Timer1 (200 ms).
        if (answer == QMessageBox::Ok)
            sSpeedButton4->click();
        else
            Timer1.start();
        return;
    }
    // LearnWCQK receives true for a word judged correct, then the question page is shown again.
    LearnWCQK(*ABSQuery_Temp, true, ZC_PX_LearnWCQK_BZ);
    sPageControl2->setCurrentIndex(0);
    sLabel7->setText(AskPrompt + QString::number(15));
    sSpeedButton6->setFocus();
}

// "错误": leads to the read-aloud page; the countdown was already stopped by "记得".
void TWordFrame01::sSpeedButton9Click()
{
    sPageControl2->setCurrentIndex(2);
    sLabel7->setText(ReadPrompt);
    playCurrentWord();
    sSpeedButton10->setFocus();
}

// "下一个": restarts the 15-second countdown before LearnWCQK moves on, with the result false.
void TWordFrame01::sSpeedButton10Click()
{
    sPageControl2->setCurrentIndex(0);
    sLabel7->setText(AskPrompt + QString::number(15));
    startCountdown();
    LearnWCQK(*ABSQuery_Temp, false, ZC_PX_LearnWCQK_BZ);
    sSpeedButton6->setFocus();
}

void TWordFrame01::sEdit1Enter()
{
    // Enter is ignored when the cursor is closed or has no rows left.
    if (!ABSQuery_Temp->isOpen() || ABSQuery_Temp->isEmpty())
        return;
    const AnswerDecision decision = checkTypedAnswer(sEdit1->text(), *ABSQuery_Temp, &audio());
    // checkTypedAnswer can decline to judge the input, and then nothing changes.
    if (!decision.checked)
        return;
    Image2->setPixmap(decision.right ? Image_OK : Image_NO);
    Image2->setAccessibleName(decision.right ? QStringLiteral("正确") : QStringLiteral("错误"));
    // PX_Jieguo keeps the result until PX_TimerTimer passes it to LearnWCQK.
    PX_Jieguo = decision.right ? 1 : 0;
    showAnswerLabels(PX_DispLabel, PX_RomanLabel, PX_ChineseLabel);
    // The end message replaces the delayed advance: OK starts Timer_Hint at 500 ms instead of its
    // 2000 ms default, and Cancel starts Timer1.
    if (decision.drillEnded) {
        PX_JSLabel->setText(QStringLiteral("完成:%1").arg(RecCount));
        const auto answer =
            showMessage(QStringLiteral("提示"),
                        Lesson
                            + QStringLiteral("\r\n在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                                             "点击“取消”则重新开始逐词记忆学习。"),
                        QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, this, true);
        if (answer == QMessageBox::Ok) {
            Timer_Hint.setInterval(500);
            Timer_Hint.start();
        } else {
            Timer1.start();
        }
        return;
    }
    // The advance is delayed by the interval the answer check chose, so the result picture and
    // answer stay visible first.
    PX_Timer.setInterval(decision.resultInterval);
    PX_Timer.start();
}

// PX_Timer is single-shot; it is stopped explicitly before the word advances with the stored
// result.
void TWordFrame01::PX_TimerTimer()
{
    PX_Timer.stop();
    LearnWCQK(*ABSQuery_Temp, PX_Jieguo == 1, ZC_PX_LearnWCQK_BZ);
    sEdit1->setFocus();
}

} // namespace hoshi::words
