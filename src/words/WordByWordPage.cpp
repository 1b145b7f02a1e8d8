/*
 * Runs the word-by-word drill as three rounds, each with its own page of answer buttons. In
 * Asking, a 15-second countdown runs while the learner picks "remember" or "forgot". In
 * Confirming, after "remember", the learner judges himself right or wrong. In Reading, after
 * "forgot", "wrong" or a timeout, he reads the word aloud and presses "next". The time from the
 * start of the countdown to the answer is kept in m_answerMs and logged with each judgement.
 * "Right" removes the word, or ends the drill when it is the last one. "Next" puts the word back
 * at the end of the list. As in the spelling page, m_queueMoving makes showWord ignore the
 * put-back's own moves.
 */
#include "words/WordByWordPage.h"
#include "words/FirstMemoHost.h"
#include "words/FirstMemoSettings.h"
#include "words/HintLevelButtons.h"
#include "words/WordFrameArt.h"
#include "words/WordPageParts.h"
#include "words/drill/WordList.h"

#include "app/Clock.h"
#include "app/MessageBox.h"
#include "app/StudyRecord.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "words/Drills.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::words {

namespace {

// askPrompt appends the seconds left to this text.
const QString AskPrompt = QStringLiteral(" 您是否记得这个单词？判断时间(秒)：");
const QString ConfirmPrompt = QStringLiteral(" 您确认正确记住了吗？");
const QString ReadPrompt = QStringLiteral(" 请大声朗读三遍，并认真记忆！");

} // namespace

WordByWordPage::WordByWordPage(FirstMemoHost &host, QWidget *parent) : QWidget(parent), m_host(host)
{
    setObjectName(QStringLiteral("sTabSheet3"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *top = new QHBoxLayout;
    m_hintLevels = new HintLevelButtons("ZC_", this, top);
    top->addStretch(1);
    m_doneLabel = countPanel("ZC_JSLabel", QStringLiteral("完成:"), this);
    m_totalLabel = countPanel("ZC_RecCount_Label", QStringLiteral("总共:"), this);
    top->addWidget(m_doneLabel);
    top->addWidget(m_totalLabel);
    v->addLayout(top);
    const WordArea area =
        buildWordArea(this, "ZC_WordArea", "ZC_DispLabel", "ZC_RomanLabel", "ZC_ChineseLabel");
    static_cast<QVBoxLayout *>(area.area->layout())->addStretch(1);
    m_wordLabel = area.word;
    m_romaLabel = area.roma;
    m_meaningLabel = area.meaning;
    v->addWidget(area.area, 1);
    m_promptLabel = named(new QLabel(this), "sLabel7");
    m_promptLabel->setFont(chineseFont(13));
    m_promptLabel->setMinimumHeight(30);
    v->addWidget(m_promptLabel);

    auto *bottom = new QHBoxLayout;
    m_answerPages = named(new QStackedWidget(this), "sPageControl2");
    // Each call adds one page to the stack, so a page's index is the order of the calls. The
    // buttons move onto that page, and the stretches on both sides centre them.
    const auto answerPage = [this](std::initializer_list<QToolButton *> buttons) {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        h->addStretch(1);
        for (QToolButton *b : buttons) {
            b->setParent(w);
            h->addWidget(b);
        }
        h->addStretch(1);
        m_answerPages->addWidget(w);
    };
    m_rememberButton = answerButton("sSpeedButton6", QStringLiteral("记 得"), this);
    m_forgotButton = answerButton("sSpeedButton7", QStringLiteral("不记得"), this);
    m_rightButton = answerButton("sSpeedButton8", QStringLiteral("正 确"), this);
    m_wrongButton = answerButton("sSpeedButton9", QStringLiteral("错 误"), this);
    m_nextButton = answerButton("sSpeedButton10", QStringLiteral("下一个"), this);
    // In the order of WordByWordRound.
    answerPage({m_rememberButton, m_forgotButton});
    answerPage({m_rightButton, m_wrongButton});
    answerPage({m_nextButton});
    m_playButton = textButton("sSpeedButton11", QStringLiteral("发 音"), this);
    m_playButton->setIcon(style()->standardIcon(QStyle::SP_MediaVolume));
    bottom->addWidget(m_answerPages, 1);
    bottom->addWidget(m_playButton);
    v->addLayout(bottom);

    m_countdownTimer = named(new QTimer(this), "ZC_JSTimer");
    // Ticks every 100 ms, but the seconds shown come from the clock, so late ticks do not make the
    // count drift.
    m_countdownTimer->setInterval(100);

    // The level is stored for the word-by-word mode only.
    connect(m_hintLevels, &HintLevelButtons::levelChosen, this, [this](HintLevel level) {
        applyHintLevel();
        firstmemo::writeHintLevel(StudyMode::WordByWord, level);
    });
    connect(m_countdownTimer, &QTimer::timeout, this, &WordByWordPage::onCountdownTick);
    connect(m_rememberButton, &QToolButton::clicked, this, &WordByWordPage::onRememberClicked);
    connect(m_forgotButton, &QToolButton::clicked, this, &WordByWordPage::onForgotClicked);
    connect(m_rightButton, &QToolButton::clicked, this, &WordByWordPage::onRightClicked);
    connect(m_wrongButton, &QToolButton::clicked, this, &WordByWordPage::onWrongClicked);
    connect(m_nextButton, &QToolButton::clicked, this, &WordByWordPage::onNextClicked);
    connect(m_playButton, &QPushButton::clicked, this, [this] { m_host.playCurrentWord(); });
}

// Stops the countdown so that no tick acts after the reset, and goes back to the question's
// buttons.
void WordByWordPage::reset()
{
    for (QLabel *l : std::initializer_list<QLabel *>{m_wordLabel, m_romaLabel, m_meaningLabel, m_promptLabel})
        l->clear();
    m_countdownTimer->stop();
    setRound(WordByWordRound::Asking);
    m_doneLabel->setText(QStringLiteral("完成:"));
    m_totalLabel->setText(QStringLiteral("总共:"));
}

void WordByWordPage::enter()
{
    // The prompt starts from the full 15 seconds.
    askPrompt(AnswerSeconds);
    setRound(WordByWordRound::Asking);
    m_hintLevels->showLevel(firstmemo::hintLevel(StudyMode::WordByWord));
}

void WordByWordPage::stopDrill()
{
    m_countdownTimer->stop();
}

void WordByWordPage::setRound(WordByWordRound round)
{
    // The round's integer value is used directly as the page index. The enum must therefore match
    // the page order in the constructor: Asking, Confirming, Reading.
    m_answerPages->setCurrentIndex(int(round));
}

void WordByWordPage::askPrompt(int secondsLeft)
{
    m_promptLabel->setText(AskPrompt + QString::number(secondsLeft));
}

void WordByWordPage::applyHintLevel()
{
    const HintVisibility show = hintVisibility(m_hintLevels->level());
    m_wordLabel->setVisible(show.word);
    m_romaLabel->setVisible(show.roma);
    m_meaningLabel->setVisible(show.meaning);
}

void WordByWordPage::revealWord()
{
    m_wordLabel->setVisible(true);
    m_romaLabel->setVisible(true);
    m_meaningLabel->setVisible(true);
}

void WordByWordPage::showTexts(const WordTexts &texts)
{
    m_wordLabel->setFittedText(texts.word);
    m_romaLabel->setFittedText(texts.roma);
    m_meaningLabel->setFittedText(texts.meaning);
}

void WordByWordPage::startCountdown()
{
    // Calling start on a running timer restarts it, so each word gets a fresh 15 seconds from now.
    m_countdownStart = clock::tickCount();
    m_countdownTimer->start();
}

void WordByWordPage::showFirstWord(bool restored)
{
    showCurrent(true, restored);
}

void WordByWordPage::showWord()
{
    if (m_queueMoving)
        return;
    showCurrent(false, false);
}

// The countdown restarts for every word shown. Only the first word resets the round and prompt
// here; later words rely on onRightClicked and onNextClicked, which set them before moving the
// table.
void WordByWordPage::showCurrent(bool first, bool restored)
{
    const TableCursor &t = m_host.wordTable();
    showTexts({});
    m_doneLabel->setText(QStringLiteral("完成:%1").arg(m_host.loadedCount() - t.rowCount()));
    if (first) {
        m_totalLabel->setText(QStringLiteral("总共:%1").arg(m_host.loadedCount()));
        // A new round after the end message starts from the question as well.
        setRound(WordByWordRound::Asking);
        askPrompt(AnswerSeconds);
    }
    applyHintLevel();
    showTexts(currentWordTexts(t, restored));
    startCountdown();
    if (first)
        m_playButton->click();
    else
        m_host.playCurrentWord();
}

void WordByWordPage::onCountdownTick()
{
    // Whole seconds since the start. Example: after 16 400 ms, elapsed is 16, which is
    // AnswerSeconds + 1, so the time is up. At 15 200 ms elapsed is 15 and the prompt still shows
    // 0. The learner thus sees 15 down to 0.
    const int elapsed = int(((clock::tickCount() - m_countdownStart) / 1000) % 60);
    if (elapsed == AnswerSeconds + 1) {
        m_countdownTimer->stop();
        // On a timeout the time taken is the full elapsed time.
        m_answerMs = clock::tickCount() - m_countdownStart;
        recordJudgement(false); // no answer in time
        setRound(WordByWordRound::Reading);
        m_promptLabel->setText(ReadPrompt);
        // The word is played with the play button's click and revealed in full for reading.
        m_playButton->click();
        revealWord();
    } else {
        // For example, at elapsed 3 the prompt ends in 12.
        askPrompt(AnswerSeconds - elapsed);
    }
}

void WordByWordPage::onRememberClicked()
{
    // The time is taken now, but it is logged only when the learner presses "right" or "wrong".
    m_answerMs = clock::tickCount() - m_countdownStart;
    setRound(WordByWordRound::Confirming);
    m_promptLabel->setText(ConfirmPrompt);
    // Stopped so the countdown cannot run out while the learner confirms.
    m_countdownTimer->stop();
    revealWord();
    m_host.playCurrentWord();
    m_rightButton->setFocus();
}

void WordByWordPage::onForgotClicked()
{
    m_answerMs = clock::tickCount() - m_countdownStart;
    // "Forgot" logs a wrong judgement at once, with the time taken so far.
    recordJudgement(false);
    setRound(WordByWordRound::Reading);
    m_promptLabel->setText(ReadPrompt);
    m_countdownTimer->stop();
    revealWord();
    m_host.playCurrentWord();
    m_nextButton->setFocus();
}

// Nothing is logged without an open, non-empty table. The time is cut to int milliseconds.
void WordByWordPage::recordJudgement(bool right) const
{
    const TableCursor &t = m_host.wordTable();
    if (t.isOpen() && !t.isEmpty())
        recordAnswer(t.text(schema::WordTemp::SoundCode), words::drills::WordByWord, right, int(m_answerMs));
}

void WordByWordPage::onRightClicked()
{
    recordJudgement(true);
    TableCursor &t = m_host.wordTable();
    // Fewer than 2 rows means the confirmed word is the last one. The drill ends before removal,
    // so that word stays in the table. OK goes on to spelling; Cancel reloads the same list.
    if (t.rowCount() < 2) {
        m_doneLabel->setText(QStringLiteral("完成:%1").arg(m_host.loadedCount()));
        const auto answer =
            showMessage(QStringLiteral("提示"),
                        m_host.lessonName()
                            + QStringLiteral("\r\n在逐词记忆中已经学习完，点击“确定”进入拼写记忆功能学习，"
                                             "点击“取消”则重新开始逐词记忆学习。"),
                        QMessageBox::Information, QMessageBox::Ok | QMessageBox::Cancel, this, true);
        if (answer == QMessageBox::Ok)
            m_host.enterMode(StudyMode::Spelling);
        else
            m_host.reload();
        return;
    }
    // A confirmed word leaves the table; the host's table move then shows the next word.
    removeOrRequeueCurrentWord(t, true, m_queueMoving);
    // The round and prompt are reset here, because showCurrent resets them only for a load's first
    // word.
    setRound(WordByWordRound::Asking);
    askPrompt(AnswerSeconds);
    m_rememberButton->setFocus();
}

// The countdown was already stopped by "remember" and the word already revealed. Here the
// judgement is logged as wrong and the word is played again for reading.
void WordByWordPage::onWrongClicked()
{
    recordJudgement(false);
    setRound(WordByWordRound::Reading);
    m_promptLabel->setText(ReadPrompt);
    m_host.playCurrentWord();
    m_nextButton->setFocus();
}

void WordByWordPage::onNextClicked()
{
    // The round is reset before the table moves, so the next word appears under the question. Its
    // countdown is restarted again by showCurrent.
    setRound(WordByWordRound::Asking);
    askPrompt(AnswerSeconds);
    startCountdown();
    // false puts the word back at the end of the list.
    removeOrRequeueCurrentWord(m_host.wordTable(), false, m_queueMoving);
    m_rememberButton->setFocus();
}

} // namespace hoshi::words
