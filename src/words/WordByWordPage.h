#pragma once
// The word-by-word page of the first-memorisation frame (逐词记忆): the learner sees (or only
// hears) a word and has 15 seconds to say whether he remembers it; then he confirms or is told
// to read it aloud. A word leaves only through "记 得" then "正 确"; every other way puts it
// back at the end of the list.

#include "words/FirstMemoState.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace hoshi::words {

class FirstMemoHost;
class FittedLabel;
class HintLevelButtons;
struct WordTexts;

class WordByWordPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int AnswerSeconds = 15;

    WordByWordPage(FirstMemoHost &host, QWidget *parent = nullptr);

    // A mode change: the drill stops, the texts and counts are cleared.
    void reset();
    // Entering the mode: the question prompt and the stored hint level.
    void enter();
    // A load ends the drill at once: a pending countdown must not act on the new list.
    void stopDrill();
    void showFirstWord(bool restored);
    // After every move of the working table.
    void showWord();
    void showTexts(const WordTexts &texts);

private:
    void showCurrent(bool first, bool restored);
    void setRound(WordByWordRound round);
    void applyHintLevel();
    void revealWord();
    void startCountdown();
    void onCountdownTick();
    void onRememberClicked();
    void onForgotClicked();
    void onRightClicked();
    // Logs the current word's judgement with the time the learner took to answer.
    void recordJudgement(bool right) const;
    void onWrongClicked();
    void onNextClicked();
    void askPrompt(int secondsLeft);

    FirstMemoHost &m_host;
    HintLevelButtons *m_hintLevels;
    FittedLabel *m_wordLabel;
    FittedLabel *m_romaLabel;
    FittedLabel *m_meaningLabel;
    QLabel *m_doneLabel;
    QLabel *m_totalLabel;
    QLabel *m_promptLabel;
    QStackedWidget *m_answerPages; // one page of answer buttons per round
    QToolButton *m_rememberButton;
    QToolButton *m_forgotButton;
    QToolButton *m_rightButton;
    QToolButton *m_wrongButton;
    QToolButton *m_nextButton;
    QPushButton *m_playButton;
    QTimer *m_countdownTimer;
    qint64 m_countdownStart = 0; // tick count when the countdown started
    qint64 m_answerMs = 0;       // from the start of the countdown to "remember" or "forgot"
    bool m_queueMoving = false;  // the put-back's own moves are not shown
};

} // namespace hoshi::words
