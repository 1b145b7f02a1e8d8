#pragma once
// The kana quiz (五十音练习): rounds over a group of kana, each kana played and answered by
// choosing among four (五十音听选练习) or by typing it (五十音听写练习). A wrong answer sends the
// kana to the back of the queue, so a round ends when every kana was answered right once.

#include "app/WorkFrame.h"
#include "speech/KanaContent.h"
#include "speech/KanaQuizSettings.h"
#include "speech/KanaRound.h"

#include <QPixmap>
#include <QTimer>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace hoshi::speech {

class KanaQuizFrame : public WorkFrame
{
    Q_OBJECT
public:
    explicit KanaQuizFrame(Shell &shell, QWidget *parent = nullptr);

    void initializeFrame() override;
    // The questions play on the clip player: it stops with the frame too.
    ReleaseActions releaseActions() const override
    {
        return Release::StopKanaPlayer | Release::StopClipPlayer | Release::EmptyTemp;
    }
    QRect placement(QSize area) const override { return centredPlacement(area, QSize(804, 626)); }

    // Tests replace the generator of the round order and the choices.
    void setDraw(Draw draw) { m_draw = std::move(draw); }

    QuizMode mode() const { return m_mode; }
    // The record number (1-based, in the round) of the question on show; 0 before the first.
    int questionRecord() const { return m_question; }
    const QVector<KanaRecord> &roundRecords() const { return m_round; }
    // Choose mode: where the right choice is (0 = A) and the record at each position.
    const KanaChoices &choices() const { return m_choices; }
    // Choose mode: a question waits for its answer. Write mode: the answer was judged.
    bool questionOpen() const { return m_questionOpen; }
    bool answerJudged() const { return m_answerJudged; }
    // The expected kana of the question in the practised script.
    QString expectedKana() const { return m_expected; }

private:
    void buildOptionBar(QWidget *bar);
    QWidget *buildChoosePage();
    QWidget *buildWritePage();

    void startRound();
    void askChooseQuestion();
    void askWriteQuestion();
    void afterChoicePause();
    void endRound();
    void onChoiceClicked(int position);
    void afterChoice(bool right);
    void onAnswerEntered();
    void afterWrittenPause();
    void onPeekClicked();
    void onPeekOver();
    void playQuestion();
    bool loadQuestionSound(const KanaRecord &kana);
    void playFeedback(bool right);
    void refreshHint();
    void hideMarks();
    void showMark(int position, bool right);
    void showChoices(bool visible);
    bool soundsLike(int a, int b) const;
    QString practisedText(const KanaRecord &kana) const;
    QString otherText(const KanaRecord &kana) const;
    QuizOption optionOf(QCheckBox *box) const;

    void onModeToggled();
    void onScriptToggled();
    void onContentChanged();
    void onOptionToggled(QCheckBox *box);

    // Option bar.
    QRadioButton *m_chooseModeRadio = nullptr;
    QRadioButton *m_writeModeRadio = nullptr;
    QComboBox *m_contentCombo = nullptr; // the kana set practised
    QRadioButton *m_hiraganaRadio = nullptr;
    QRadioButton *m_katakanaRadio = nullptr;
    QCheckBox *m_randomBox = nullptr;
    QCheckBox *m_soundPromptBox = nullptr;
    QCheckBox *m_scriptPromptBox = nullptr;
    QCheckBox *m_romanPromptBox = nullptr;
    QCheckBox *m_rightPromptBox = nullptr;
    QStackedWidget *m_pages = nullptr;

    // Choose page.
    QLabel *m_hintLabel = nullptr; // the prompt for the heard kana
    std::array<QPushButton *, 4> m_choiceButtons{};
    std::array<QLabel *, 4> m_choiceLabels{}; // the letters A … D
    std::array<QLabel *, 4> m_marks{};        // tick or cross beside A … D
    QLabel *m_rightLabel = nullptr;
    QLabel *m_wrongLabel = nullptr;
    QLabel *m_progressLabel = nullptr; // "done/total"
    QPushButton *m_chooseReadButton = nullptr;

    // Write page.
    QLabel *m_writeScriptHint = nullptr; // the kana in the other script
    QLabel *m_writeRomanHint = nullptr;  // the romanisation
    QLabel *m_answerLabel = nullptr;     // the question as text, then the right answer
    QLabel *m_writeProgress = nullptr;   // "done/total"
    QLabel *m_writeRight = nullptr;
    QLabel *m_writeWrong = nullptr;
    QLabel *m_writeTick = nullptr;
    QLabel *m_writeCross = nullptr;
    QPushButton *m_writeReadButton = nullptr;
    QToolButton *m_peekButton = nullptr;
    QLabel *m_practiseLabel = nullptr;
    QLineEdit *m_answerEdit = nullptr;

    QPixmap m_tick;
    QPixmap m_cross;

    QTimer m_roundTimer;
    QTimer m_chooseTimer;
    QTimer m_choicePauseTimer;
    QTimer m_showRightTimer; // marks the right choice after a wrong one
    QTimer m_endTimer;
    QTimer m_writeTimer;
    QTimer m_writePauseTimer;
    QTimer m_peekTimer;

    QuizMode m_mode = QuizMode::Choose;
    bool m_firstRound = true;    // the first round after opening runs in table order
    QVector<KanaRecord> m_round; // the round's query, record k at k − 1
    KanaQueue m_chooseQueue;
    KanaQueue m_writeQueue;
    KanaChoices m_choices;
    int m_question = 0; // the asked record, 1-based; 0 before the first
    int m_rightCount = 0;
    int m_wrongCount = 0;
    bool m_questionOpen = false; // a choice is awaited
    bool m_answerJudged = true;  // the written answer is judged (or no question yet)
    QString m_expected;          // the right answer (in both modes)
    QString m_otherScript;       // the kana in the script not practised
    QString m_roman;
    bool m_filling = false; // the controls are being filled: their signals do nothing
    Draw m_draw;
};

} // namespace hoshi::speech
