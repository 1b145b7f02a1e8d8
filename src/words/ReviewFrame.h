#pragma once
// The word review frame (单词复习): recall with self-judgement, listen-and-choose among four
// options and dictation. The word list, its loading, the queue moves, the typed-answer check
// and the unfinished-word store come from words/drill; this frame owns the controls and the
// one-shot timers.

#include "app/WorkFrame.h"
#include "words/drill/ChoiceRound.h"
#include "words/drill/DrillModes.h"
#include "words/drill/RecallCover.h"
#include "words/drill/WordList.h"

#include <QList>
#include <QPixmap>

#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QStackedWidget;
class QTimer;
class QToolButton;

namespace hoshi {
class BalloonHint;
class TableCursor;
} // namespace hoshi

namespace hoshi::words {

class CoverPlace;

// The entries of the part list ("学习内容:"), kept as each item's data: the lesson's word
// groups, the whole lesson and the words due today.
enum class ReviewPart { Group1, Group2, WholeLesson, DueToday };

// What the review frame keeps while it is closed, for the run of the program: the part last
// chosen, shown again when the frame reopens on a lesson that has it. The module that
// registers the frame holds it.
struct ReviewMemory
{
    std::optional<ReviewPart> part;
};

class ReviewFrame : public WorkFrame
{
    Q_OBJECT
public:
    // Without `memory` nothing is kept between openings.
    explicit ReviewFrame(Shell &shell, QWidget *parent = nullptr, ReviewMemory *memory = nullptr);
    ~ReviewFrame() override;

    void initializeFrame() override;
    void releaseStep() override;
    ReleaseActions releaseActions() const override
    {
        return Release::EndAutoPlay | Release::StopClipPlayer | Release::EmptyTemp;
    }
    std::optional<content::Catalogue> lessonCatalogue() const override { return content::Catalogue::Words; }
    void selectLesson(const QString &lesson, const QString &parentCaption) override;
    void showDueWords() override;

    // Refills the part list for a lesson and selects its first item.
    void fillLessonParts(const QString &lesson);
    // What the end-of-drill messages name: the lesson, or the due words' part.
    QString studiedName() const;
    // The part selected in the part list (none while the list is empty).
    std::optional<ReviewPart> currentPart() const;

    // The current mode (fxmode::Recall..Dictation, 0 before the first).
    int mode() const { return m_mode; }
    // The working table of the current load.
    TableCursor *workingTable() const { return m_wordTemp; }
    // The listen-and-choose round in progress.
    const ChoiceRound &choiceRound() const { return m_round; }
    // Image index shown on a mode button (0 other, 1 current, 2 learnt).
    static int modeImage(const QToolButton *button);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Choice { Meaning, Word }; // what the learner chooses among the options

    // Construction (ReviewFrameUi.cpp).
    void buildOptions();
    void buildModeButtons();
    QWidget *buildRecallPage();
    QWidget *buildChoosePage();
    QWidget *buildDictationPage();
    void connectControls();

    // Modes, load step, options (ReviewFrame.cpp).
    void enterMode(int mode);
    // Images of the mode buttons: 1 for `current`, 2 for a learnt mode (every mode with
    // AllLearnt), else 0.
    static constexpr int AllLearnt = -1;
    void setModeImages(int current);
    void onLoadTimer();
    void onRowChanged();
    void onSpeakTimesChanged();
    void onPauseChanged();
    void onRandomOrderToggled();
    void onMuteToggled();
    void onTempoChanged();
    void onPartChanged();
    void onLessonLabelActivated();
    void onHintTimer();
    void playWord(const QString &soundCode);
    void playCurrentWord();
    // Shows changing data in a label and in its accessible name.
    static void showData(QLabel *label, const QString &text);

    // Recall (ReviewFrameRecall.cpp).
    void recallShowWord();
    void onPlaceActivated(RecallCover::Place place);
    void onRightClicked();
    void onWrongClicked();
    void onNextClicked();
    void setRecallPrompt(const QString &text);
    static inline const QString RecallPrompt = QStringLiteral(" 提示:听发音回想单词，点击单词位置查看。");

    // Listen-and-choose (ReviewFrameChoose.cpp).
    void startChoiceRound(const QStringList &rows);
    void onChoiceChanged(Choice choice);
    void clearChoiceTexts();
    void onQuestionTimer();
    QString answerText(int row, Choice side);
    void onOptionClicked(int place);
    void onRightMarkTimer();
    void onNextQuestionTimer();
    void onRoundEndTimer();
    void showPrompt();
    void setMark(int place, bool right, bool shown);
    void clearMarks();
    void showChoiceCounts();

    // Dictation (ReviewFrameDictation.cpp).
    void dictationShowWord(bool resumed);
    void applyDictationLevel();
    void onDictationLevelClicked(int level);
    void onAnswerEntered();
    void onDictationResultTimer();

    // Options row.
    QWidget *m_optionsPanel = nullptr;
    QSpinBox *m_speakTimesBox = nullptr;
    QSpinBox *m_pauseBox = nullptr;
    QSlider *m_tempoSlider = nullptr;
    QComboBox *m_partBox = nullptr;
    QCheckBox *m_randomOrderBox = nullptr;
    QCheckBox *m_muteBox = nullptr;
    QList<QToolButton *> m_modeButtons; // recall, listen-and-choose, dictation
    QStackedWidget *m_pages = nullptr;

    // Recall page.
    CoverPlace *m_recallWord = nullptr;
    CoverPlace *m_recallRoma = nullptr;
    CoverPlace *m_recallMeaning = nullptr;
    QLabel *m_recallDone = nullptr;
    QLabel *m_recallTotal = nullptr;
    QLabel *m_recallPrompt = nullptr;
    QStackedWidget *m_judgePages = nullptr;
    QPushButton *m_rightButton = nullptr;
    QPushButton *m_wrongButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_recallPlayButton = nullptr;

    // Listen-and-choose page.
    QWidget *m_choosePage = nullptr;
    QRadioButton *m_chooseMeaning = nullptr;
    QRadioButton *m_chooseWord = nullptr;
    QCheckBox *m_showPromptBox = nullptr;
    QWidget *m_promptPanel = nullptr;
    QLabel *m_promptCaption = nullptr;
    QLabel *m_promptText = nullptr;
    QList<QWidget *> m_optionPanels;
    QList<QPushButton *> m_optionButtons;
    QList<QLabel *> m_optionTexts;
    QList<QLabel *> m_optionMarks;
    QLabel *m_chooseDone = nullptr;
    QLabel *m_chooseTotal = nullptr;
    QLabel *m_rightCount = nullptr;
    QLabel *m_wrongCount = nullptr;
    QPushButton *m_choosePlayButton = nullptr;

    // Dictation page.
    QList<QRadioButton *> m_levelButtons; // 音标词意, 纯 词 意, 纯 听 力
    QLabel *m_dictWord = nullptr;
    QLabel *m_dictRoma = nullptr;
    QLabel *m_dictMeaning = nullptr;
    QLabel *m_dictDone = nullptr;
    QLabel *m_dictTotal = nullptr;
    QLineEdit *m_answerBox = nullptr;
    QLabel *m_resultPicture = nullptr;
    QPushButton *m_dictPlayButton = nullptr;

    BalloonHint *m_hint = nullptr;
    QPixmap m_rightMark;
    QPixmap m_wrongMark;

    // One-shot timers.
    QTimer *m_loadTimer = nullptr;
    QTimer *m_questionTimer = nullptr;
    QTimer *m_nextQuestionTimer = nullptr;
    QTimer *m_rightMarkTimer = nullptr;
    QTimer *m_roundEndTimer = nullptr;
    QTimer *m_dictationTimer = nullptr;
    QTimer *m_hintTimer = nullptr;

    // State.
    int m_mode = 0;
    bool m_initialising = false; // filling controls or loading: option handlers do nothing
    bool m_suppressShow = false; // a put-back is moving the table: the pages do not show
    bool m_randomOrder = false;
    int m_recCount = 0;
    TableCursor *m_wordTemp = nullptr;
    RecallCover m_cover;
    ChoiceRound m_round;
    Choice m_choice = Choice::Meaning;
    QString m_questionSound;
    RandomSource m_random;
    bool m_dictationRight = false;
    ReviewMemory *m_memory = nullptr;
};

} // namespace hoshi::words
