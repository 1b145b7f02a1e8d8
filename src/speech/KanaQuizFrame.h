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

    void startRound();        // Timer1
    void askChooseQuestion(); // Timer_ABCD
    void askWriteQuestion();  // Timer_PX
    void afterChoicePause();  // Timer2
    void endRound();          // Timer4
    void onChoiceClicked(int position);
    void afterChoice(bool right);
    void onAnswerEntered();
    void afterWrittenPause(); // Timer_PX_Clear
    void onPeekClicked();
    void onPeekOver(); // Timer_PX_look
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
    QComboBox *m_contentCombo = nullptr; // sComboBox1
    QRadioButton *m_hiraganaRadio = nullptr;
    QRadioButton *m_katakanaRadio = nullptr;
    QCheckBox *m_randomBox = nullptr;
    QCheckBox *m_soundPromptBox = nullptr;
    QCheckBox *m_scriptPromptBox = nullptr;
    QCheckBox *m_romanPromptBox = nullptr;
    QCheckBox *m_rightPromptBox = nullptr;
    QStackedWidget *m_pages = nullptr;

    // Choose page.
    QLabel *m_hintLabel = nullptr; // Lea_Label
    std::array<QPushButton *, 4> m_choiceButtons{};
    std::array<QLabel *, 4> m_choiceLabels{}; // Lea_Label_A … D
    std::array<QLabel *, 4> m_marks{};        // Image_A … D
    QLabel *m_rightLabel = nullptr;           // Right_Label
    QLabel *m_wrongLabel = nullptr;           // Wrong_Label
    QLabel *m_progressLabel = nullptr;        // HX_JD_Lab
    QPushButton *m_chooseReadButton = nullptr;

    // Write page.
    QLabel *m_writeScriptHint = nullptr; // PX_JiaMingTS_Label
    QLabel *m_writeRomanHint = nullptr;  // PX_RomanTS_Label
    QLabel *m_answerLabel = nullptr;     // PX_JiaMing_Label
    QLabel *m_writeProgress = nullptr;   // PX_JD_Lab
    QLabel *m_writeRight = nullptr;      // PX_Right_Label
    QLabel *m_writeWrong = nullptr;      // PX_Wrong_Label
    QLabel *m_writeTick = nullptr;       // Image_PX_OK
    QLabel *m_writeCross = nullptr;      // Image_PX_NO
    QPushButton *m_writeReadButton = nullptr;
    QToolButton *m_peekButton = nullptr;
    QLabel *m_practiseLabel = nullptr; // PX_TS_sLabel
    QLineEdit *m_answerEdit = nullptr; // InputWord_sEdit

    QPixmap m_tick;
    QPixmap m_cross;

    QTimer m_roundTimer;       // Timer1
    QTimer m_chooseTimer;      // Timer_ABCD
    QTimer m_choicePauseTimer; // Timer2
    QTimer m_showRightTimer;   // Timer3
    QTimer m_endTimer;         // Timer4
    QTimer m_writeTimer;       // Timer_PX
    QTimer m_writePauseTimer;  // Timer_PX_Clear
    QTimer m_peekTimer;        // Timer_PX_look

    QuizMode m_mode = QuizMode::Choose; // LXMode
    bool m_firstRound = true;           // the first round after opening runs in table order
    QVector<KanaRecord> m_round;        // the round's query, record k at k − 1
    KanaQueue m_chooseQueue;            // WZStrList1 / WZStrList2
    KanaQueue m_writeQueue;             // PX_StrList / WZStrList2
    KanaChoices m_choices;
    int m_question = 0;          // WZ
    int m_rightCount = 0;        // ZQjs
    int m_wrongCount = 0;        // CWjs
    bool m_questionOpen = false; // JS_kz
    bool m_answerJudged = true;  // PX_But_BZ (no question yet)
    QString m_expected;          // PX_JiamingStr (also the choose mode's right text)
    QString m_otherScript;       // Jap_JiaMing
    QString m_roman;             // Jap_Roman
    bool m_filling = false;      // InitBz
    Draw m_draw;
};

} // namespace hoshi::speech
