/*
 * Runs the spelling drill: the learner hears the current word, sees only what the hint level
 * allows, types the word and presses Enter. The host owns the word table and calls showFirstWord
 * after a load and showWord after each move of the table. Enter in the edit reaches
 * onAnswerEntered through the event filter. That method checks and records the answer, shows the
 * right or wrong picture and reveals all three texts, then starts the single-shot result timer.
 * When the timer fires, onResultShown removes the word or puts it back. While that put-back runs,
 * m_queueMoving makes showWord ignore the table's own moves.
 */
#include "words/SpellingPage.h"
#include "words/FirstMemoHost.h"
#include "words/FirstMemoSettings.h"
#include "words/HintLevelButtons.h"
#include "words/WordFrameArt.h"
#include "words/WordPageParts.h"
#include "words/drill/TypedAnswer.h"
#include "words/drill/WordList.h"

#include "app/MessageBox.h"
#include "app/StudyRecord.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "words/Drills.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace hoshi::words {

// The two result pictures are built once, at 56 px, and reused for every answer.
SpellingPage::SpellingPage(FirstMemoHost &host, QWidget *parent)
    : QWidget(parent), m_host(host), m_rightPicture(resultPicture(true, 56)),
      m_wrongPicture(resultPicture(false, 56))
{
    setObjectName(QStringLiteral("sTabSheet4"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *top = new QHBoxLayout;
    // The hint-level buttons add themselves to the top row that is passed in.
    m_hintLevels = new HintLevelButtons("PX_", this, top);
    top->addStretch(1);
    m_doneLabel = countPanel("PX_JSLabel", QStringLiteral("完成:"), this);
    m_totalLabel = countPanel("PX_RecCount_Label", QStringLiteral("总共:"), this);
    top->addWidget(m_doneLabel);
    top->addWidget(m_totalLabel);
    v->addLayout(top);
    const WordArea area =
        buildWordArea(this, "PX_WordArea", "PX_DispLabel", "PX_RomanLabel", "PX_ChineseLabel");
    // The cast relies on buildWordArea giving the area a QVBoxLayout. The stretch after the three
    // labels keeps them at the top of the area.
    static_cast<QVBoxLayout *>(area.area->layout())->addStretch(1);
    m_wordLabel = area.word;
    m_romaLabel = area.roma;
    m_meaningLabel = area.meaning;
    v->addWidget(area.area, 1);

    auto *answer = new QHBoxLayout;
    answer->setSpacing(10);
    auto *prompt = caption(QStringLiteral("请输入单词："), this);
    m_answerEdit = named(new QLineEdit(this), "sEdit1");
    m_answerEdit->setFont(japaneseFont(20));
    m_answerEdit->setMinimumHeight(44);
    m_answerEdit->setAccessibleName(QStringLiteral("请输入单词"));
    prompt->setBuddy(m_answerEdit);
    // Return and Enter in the edit are caught by eventFilter and become an answer.
    m_answerEdit->installEventFilter(this);
    m_resultPicture = named(new QLabel(this), "Image2");
    m_resultPicture->setFixedSize(60, 60);
    m_resultPicture->setAlignment(Qt::AlignCenter);
    m_playButton = textButton("sSpeedButton12", QStringLiteral("发 音"), this);
    m_playButton->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    answer->addWidget(prompt);
    answer->addWidget(m_answerEdit, 1);
    answer->addWidget(m_resultPicture);
    answer->addWidget(m_playButton);
    v->addLayout(answer);

    m_resultTimer = named(new QTimer(this), "PX_Timer");
    // Single-shot: each answer starts it once, so onResultShown runs once per answer.
    m_resultTimer->setSingleShot(true);

    // A chosen level shows or hides the labels at once and is stored for the spelling mode. Focus
    // goes back to the edit so the learner can keep typing.
    connect(m_hintLevels, &HintLevelButtons::levelChosen, this, [this](HintLevel level) {
        applyHintLevel();
        firstmemo::writeHintLevel(StudyMode::Spelling, level);
        m_answerEdit->setFocus();
    });
    connect(m_resultTimer, &QTimer::timeout, this, &SpellingPage::onResultShown);
    connect(m_playButton, &QPushButton::clicked, this, [this] {
        m_host.playCurrentWord();
        m_answerEdit->setFocus();
    });
}

// A pending result timer is stopped so onResultShown cannot act after the reset. The counters go
// back to their bare captions.
void SpellingPage::reset()
{
    for (QLabel *l : std::initializer_list<QLabel *>{m_wordLabel, m_romaLabel, m_meaningLabel})
        l->clear();
    m_resultTimer->stop();
    clearResult();
    m_answerEdit->clear();
    m_doneLabel->setText(QStringLiteral("完成:"));
    m_totalLabel->setText(QStringLiteral("总共:"));
}

// Only the buttons change here; the labels follow the level when the next word is shown, through
// applyHintLevel in showCurrent.
void SpellingPage::enter()
{
    m_hintLevels->showLevel(firstmemo::hintLevel(StudyMode::Spelling));
}

void SpellingPage::stopDrill()
{
    m_resultTimer->stop();
}

void SpellingPage::clearResult()
{
    m_resultPicture->clear();
    // The accessible name is cleared together with the picture, so a stale "right" or "wrong" is
    // not read out.
    m_resultPicture->setAccessibleName(QString());
}

void SpellingPage::applyHintLevel()
{
    // hintVisibility maps the chosen level to which of the word, romanisation and meaning labels
    // stay visible.
    const HintVisibility show = hintVisibility(m_hintLevels->level());
    m_wordLabel->setVisible(show.word);
    m_romaLabel->setVisible(show.roma);
    m_meaningLabel->setVisible(show.meaning);
}

void SpellingPage::showTexts(const WordTexts &texts)
{
    m_wordLabel->setFittedText(texts.word);
    m_romaLabel->setFittedText(texts.roma);
    m_meaningLabel->setFittedText(texts.meaning);
}

void SpellingPage::showFirstWord(bool restored)
{
    showCurrent(true, restored);
}

void SpellingPage::showWord()
{
    // While the put-back moves rows, each move would show a word in between, so those moves are
    // skipped.
    if (m_queueMoving)
        return;
    showCurrent(false, false);
}

// The old word's texts are cleared before the new ones are set. "Total" is set only on the first
// word of a load.
void SpellingPage::showCurrent(bool first, bool restored)
{
    const TableCursor &t = m_host.wordTable();
    showTexts({});
    // Right words leave the table, so the done count is loaded minus remaining: 20 loaded with 17
    // rows left shows 完成:3.
    m_doneLabel->setText(QStringLiteral("完成:%1").arg(m_host.loadedCount() - t.rowCount()));
    if (first)
        m_totalLabel->setText(QStringLiteral("总共:%1").arg(m_host.loadedCount()));
    clearResult();
    m_answerEdit->clear();
    applyHintLevel();
    showTexts(currentWordTexts(t, restored));
    // On the first word the play button's click plays the word and also puts focus in the edit;
    // later words only play.
    if (first)
        m_playButton->click();
    else
        m_host.playCurrentWord();
}

void SpellingPage::onAnswerEntered()
{
    TableCursor &t = m_host.wordTable();
    // Enter with no table or no rows left does nothing.
    if (!t.isOpen() || t.isEmpty())
        return;
    const AnswerDecision decision = checkTypedAnswer(m_answerEdit->text(), t, &m_host.sound());
    // If checkTypedAnswer reports the answer as not checked, nothing is recorded and the edit
    // keeps its text.
    if (!decision.checked)
        return;
    // The answer is logged under the word's SoundCode for the spelling drill.
    recordAnswer(t.text(schema::WordTemp::SoundCode), words::drills::Spelling, decision.right);
    m_resultPicture->setPixmap(decision.right ? m_rightPicture : m_wrongPicture);
    m_resultPicture->setAccessibleName(decision.right ? QStringLiteral("正确") : QStringLiteral("错误"));
    // Kept for onResultShown, which runs only after the result timer.
    m_lastAnswerRight = decision.right;
    // All three texts are shown whatever the hint level, so the learner sees the right word beside
    // the result.
    m_wordLabel->setVisible(true);
    m_romaLabel->setVisible(true);
    m_meaningLabel->setVisible(true);
    // At the end of the drill the timer is not started, so the last word is never put back. OK
    // points at the lesson choice after 500 ms; Cancel reloads the list.
    if (decision.drillEnded) {
        m_doneLabel->setText(QStringLiteral("完成:%1").arg(m_host.loadedCount()));
        const auto answer =
            showMessage(QStringLiteral("提示"),
                        m_host.lessonName()
                            + QStringLiteral("\r\n在拼写记忆中已经学习完，点击“确定”选择新的课程进行学习，"
                                             "点击“取消”则重新开始逐词记忆学习。"),
                        QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, this, true);
        if (answer == QMessageBox::Ok)
            m_host.pointAtLessonChoice(500);
        else
            m_host.reload();
        return;
    }
    // The result stays on screen for the interval that checkTypedAnswer chose.
    m_resultTimer->setInterval(decision.resultInterval);
    m_resultTimer->start();
}

void SpellingPage::onResultShown()
{
    // A right word leaves the table and a wrong one goes back to the end. m_queueMoving is passed
    // in so that showWord skips the moves made here.
    removeOrRequeueCurrentWord(m_host.wordTable(), m_lastAnswerRight, m_queueMoving);
    m_answerEdit->setFocus();
}

bool SpellingPage::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true consumes Return or Enter before the line edit handles it. All other events go
    // to the base filter.
    if (watched == m_answerEdit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onAnswerEntered();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace hoshi::words
