// The review frame: initialisation, mode changes, the load step, the options row, the lesson
// choice, the first-use hint and the release step.
#include "words/ReviewFrame.h"
#include "words/MessagePrompt.h"
#include "words/ReviewFramePlace.h"
#include "words/drill/DrillModes.h"
#include "words/drill/UnfinishedStore.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "app/StoredLesson.h"
#include "app/StudyRecord.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "widgets/BalloonHint.h"
#include "widgets/ButtonActivation.h"
#include "words/SettingKeys.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>

namespace hoshi::words {

namespace {

// Passed to modeOnOpening, loadWords and saveOnClose so the shared drill helpers read and write
// the review's own stored state.
constexpr auto Kind = WordFrameKind::Review;

// Clears a flag when a handler ends, also when an error ends it early.
struct FlagReset
{
    bool &flag;
    // Runs when the guard leaves scope, including stack unwinding by an exception, so the flag
    // cannot stay set.
    ~FlagReset() { flag = false; }
};

} // namespace

ReviewFrame::~ReviewFrame() = default;

void ReviewFrame::connectControls()
{
    // The cursor over the word table is owned by the frame. Each row move refreshes the shown word
    // through onRowChanged.
    m_wordTemp = new TableCursor(dbname::Memory, WordTempTable, this);
    connect(m_wordTemp, &TableCursor::afterScroll, this, &ReviewFrame::onRowChanged);

    // Modes are 1-based: the third button, at index 2, calls enterMode(3).
    for (int mode = 1; mode <= int(m_modeButtons.size()); ++mode)
        connect(m_modeButtons[mode - 1], &QToolButton::clicked, this, [this, mode] { enterMode(mode); });
    connect(m_loadTimer, &QTimer::timeout, this, &ReviewFrame::onLoadTimer);
    connect(m_questionTimer, &QTimer::timeout, this, &ReviewFrame::onQuestionTimer);
    connect(m_nextQuestionTimer, &QTimer::timeout, this, &ReviewFrame::onNextQuestionTimer);
    connect(m_rightMarkTimer, &QTimer::timeout, this, &ReviewFrame::onRightMarkTimer);
    connect(m_roundEndTimer, &QTimer::timeout, this, &ReviewFrame::onRoundEndTimer);
    connect(m_dictationTimer, &QTimer::timeout, this, &ReviewFrame::onDictationResultTimer);
    connect(m_hintTimer, &QTimer::timeout, this, &ReviewFrame::onHintTimer);

    connect(m_speakTimesBox, &QSpinBox::valueChanged, this, &ReviewFrame::onSpeakTimesChanged);
    connect(m_pauseBox, &QSpinBox::valueChanged, this, &ReviewFrame::onPauseChanged);
    connect(m_randomOrderBox, &QCheckBox::toggled, this, &ReviewFrame::onRandomOrderToggled);
    connect(m_muteBox, &QCheckBox::toggled, this, &ReviewFrame::onMuteToggled);
    connect(m_tempoSlider, &QSlider::valueChanged, this, &ReviewFrame::onTempoChanged);
    connect(m_partBox, &QComboBox::currentIndexChanged, this, &ReviewFrame::onPartChanged);

    // Recall.
    connect(m_recallWord, &QPushButton::clicked, this,
            [this] { onPlaceActivated(RecallCover::Place::Word); });
    connect(m_recallRoma, &QPushButton::clicked, this,
            [this] { onPlaceActivated(RecallCover::Place::Roma); });
    connect(m_recallMeaning, &QPushButton::clicked, this,
            [this] { onPlaceActivated(RecallCover::Place::Meaning); });
    connect(m_rightButton, &QPushButton::clicked, this, &ReviewFrame::onRightClicked);
    connect(m_wrongButton, &QPushButton::clicked, this, &ReviewFrame::onWrongClicked);
    connect(m_nextButton, &QPushButton::clicked, this, &ReviewFrame::onNextClicked);
    connect(m_recallPlayButton, &QPushButton::clicked, this, &ReviewFrame::playCurrentWord);

    // Listen-and-choose.
    onActivated(m_chooseMeaning, this, [this] { onChoiceChanged(Choice::Meaning); });
    onActivated(m_chooseWord, this, [this] { onChoiceChanged(Choice::Word); });
    connect(m_showPromptBox, &QCheckBox::toggled, this, &ReviewFrame::showPrompt);
    for (int place = 0; place < int(m_optionButtons.size()); ++place)
        connect(m_optionButtons[place], &QPushButton::clicked, this,
                [this, place] { onOptionClicked(place); });
    connect(m_choosePlayButton, &QPushButton::clicked, this, [this] { playWord(m_questionSound); });

    // Dictation.
    for (int level = 1; level <= int(m_levelButtons.size()); ++level)
        onActivated(m_levelButtons[level - 1], this, [this, level] { onDictationLevelClicked(level); });
    // Focus goes back to the answer box so the learner can type right after hearing the word.
    connect(m_dictPlayButton, &QPushButton::clicked, this, [this] {
        playCurrentWord();
        m_answerBox->setFocus();
    });
}

void ReviewFrame::initializeFrame()
{
    // While set, the change handlers of the options row do not write the values being loaded back
    // to their keys, and a random-order toggle does not start a load.
    m_initialising = true;
    const FlagReset guard{m_initialising};

    m_randomOrder = cfg::WordFX::RandomOrder.read();
    // The stored lesson is resolved against the catalogue. The callback writes any lesson passed
    // to it back to the Lesson key.
    currentLesson = openingLesson(
        cfg::WordFX::Lesson.read(), *lessonCatalogue(),
        [](const QString &lesson) { cfg::WordFX::Lesson.write(lesson); }, this);
    m_speakTimesBox->setValue(cfg::WordFX::SpeakTimes.read());
    m_pauseBox->setValue(cfg::WordFX::JGTime.read());
    m_muteBox->setChecked(cfg::WordFX::Mute.read());
    m_randomOrderBox->setChecked(m_randomOrder);
    m_tempoSlider->setValue(cfg::System::Tempo.read());
    lessonMenuLabel->setText(currentLesson);
    lessonMenuLabel->setAccessibleName(QStringLiteral("学习课程: ") + currentLesson);
    fillLessonParts(currentLesson);
    // The part chosen when the frame was last open, if this lesson has it.
    if (m_memory && m_memory->part) {
        const int kept = m_partBox->findData(int(*m_memory->part));
        if (kept >= 0) {
            const QSignalBlocker block(m_partBox);
            m_partBox->setCurrentIndex(kept);
        }
    }
    onChoiceChanged(Choice::Meaning);

    MessagePrompt prompt(this);
    const OpeningMode opening = modeOnOpening(Kind, prompt);
    // Order matters: the click runs enterMode(1), which sets the images for mode 1, so AllLearnt
    // must be set afterwards or it would be overwritten.
    if (opening.showCompletion) {
        shell().autoPlay().take(nullptr);
        m_modeButtons[0]->click();
        setModeImages(AllLearnt);
        // Without a main window the title is just "提示".
        const QString mainCaption = g::mainForm ? g::mainForm->windowTitle() : QString();
        showMessage(mainCaption + QStringLiteral("提示"),
                    currentLesson + QStringLiteral(" 在单词复习中已学习完！可选择新内容进行学习。"),
                    QMessageBox::Warning, QMessageBox::Ok, this);
    } else if (opening.mode >= 1 && opening.mode <= int(m_modeButtons.size())) {
        m_modeButtons[opening.mode - 1]->click();
    }

    m_initialising = false;
    // Only schedules the hint; the count is not raised here.
    if (g::hintShowCount < 3)
        m_hintTimer->start();
}

void ReviewFrame::enterMode(int mode)
{
    // Only the drill timers are stopped here; the load timer is restarted at the end and the hint
    // timer keeps running.
    audio().stopAndClose(AudioService::Channel::Clip);
    for (QTimer *t :
         {m_questionTimer, m_nextQuestionTimer, m_rightMarkTimer, m_roundEndTimer, m_dictationTimer})
        t->stop();

    // Recall page.
    for (CoverPlace *place : {m_recallWord, m_recallRoma, m_recallMeaning})
        place->clearContent();
    showData(m_recallDone, QStringLiteral("完成:"));
    showData(m_recallTotal, QStringLiteral("总共:"));
    m_cover.reset();

    // Listen-and-choose page: always starts with choosing the meaning.
    if (m_chooseMeaning->isChecked())
        clearChoiceTexts();
    else
        m_chooseMeaning->setChecked(true); // runs onChoiceChanged
    // An empty round means pending() reports no questions until the next load starts one.
    m_round.start({});
    showData(m_chooseDone, QStringLiteral("完成:"));
    showData(m_chooseTotal, QStringLiteral("总共:"));
    showChoiceCounts();

    // Dictation page.
    for (QLabel *l : {m_dictWord, m_dictRoma, m_dictMeaning, m_resultPicture})
        l->clear();
    m_answerBox->clear();
    showData(m_dictDone, QStringLiteral("完成:"));
    showData(m_dictTotal, QStringLiteral("总共:"));

    m_mode = mode;
    // Pages are ordered by mode: mode 1 to 3 shows index 0 to 2.
    m_pages->setCurrentIndex(mode - 1);
    shell().autoPlay().take(nullptr); // no mode of the review has an auto-play cycle
    setModeImages(mode);

    // Showing 1 in the spin boxes does not store it: no drill of this frame uses them.
    const auto showOnes = [this] {
        const QSignalBlocker b1(m_speakTimesBox), b2(m_pauseBox);
        m_speakTimesBox->setValue(1);
        m_pauseBox->setValue(1);
    };
    switch (mode) {
    case fxmode::Recall:
        // Disabled but not reset to 1, unlike the other two modes.
        m_speakTimesBox->setEnabled(false);
        m_pauseBox->setEnabled(false);
        // A review by ear cannot be muted: the box shows unchecked (not stored) and stays off.
        {
            const QSignalBlocker b(m_muteBox);
            m_muteBox->setChecked(false);
        }
        m_muteBox->setEnabled(false);
        setRecallPrompt(RecallPrompt);
        m_judgePages->setCurrentIndex(0);
        cfg::WordFX::UnfinishedWZ.write(fxmode::Recall);
        break;
    case fxmode::ListenChoose:
        showOnes();
        m_speakTimesBox->setEnabled(false);
        m_pauseBox->setEnabled(false);
        break;
    case fxmode::Dictation: {
        showOnes();
        m_speakTimesBox->setEnabled(false);
        m_pauseBox->setEnabled(false);
        const int level = cfg::WordFX::TXie_Learn_Mode.read();
        // A stored level out of range leaves the current check as it is.
        if (level >= 1 && level <= int(m_levelButtons.size()))
            m_levelButtons[level - 1]->setChecked(true);
        break;
    }
    default:
        break;
    }
    // start restarts a running timer, so a quick series of mode, part or order changes gives one
    // load 200 ms after the last. onPartChanged and onRandomOrderToggled reuse this interval.
    m_loadTimer->setInterval(200);
    m_loadTimer->start();
}

void ReviewFrame::onLoadTimer()
{
    // Stopping makes the timer act as single-shot.
    m_loadTimer->stop();
    // A reload ends what the drill had pending: its timers must not act on the new list.
    for (QTimer *t :
         {m_questionTimer, m_nextQuestionTimer, m_rightMarkTimer, m_roundEndTimer, m_dictationTimer})
        t->stop();
    // No mode has been entered yet, so there is nothing to load.
    if (m_mode < 1)
        return;
    m_initialising = true;
    const FlagReset guard{m_initialising};

    LoadRequest request;
    request.lesson = currentLesson;
    request.partIndex = m_partBox->currentIndex();
    request.partText = m_partBox->currentText();
    request.randomOrder = m_randomOrder;
    // A nullopt part compares unequal, so only the due-today item fetches due words. An empty list
    // is reported, but the load still runs.
    if (currentPart() == ReviewPart::DueToday) {
        request.soundCodes = dueWordsToday();
        if (request.soundCodes->isEmpty())
            showInfo(QStringLiteral("今天没有需要复习的单词。"), this);
    }

    // The dictation display does not look at the guard: keep the pages quiet while the table fills.
    m_suppressShow = true;
    LoadOutcome outcome;
    {
        // Resets m_suppressShow when this block ends, so row moves made by loadWords do not reach
        // onRowChanged.
        const FlagReset quiet{m_suppressShow};
        MessagePrompt prompt(this);
        outcome = loadWords(Kind, m_mode, *m_wordTemp, request, prompt);
    }
    // Done is the total minus the rows left. For example, 20 words with 15 rows left shows 完成:5
    // and 总共:20.
    m_recCount = outcome.wordCount;
    const int rows = m_wordTemp->rowCount();

    switch (m_mode) {
    case fxmode::Recall:
        for (CoverPlace *place : {m_recallWord, m_recallRoma, m_recallMeaning})
            place->clearContent();
        showData(m_recallDone, QStringLiteral("完成:") + QString::number(m_recCount - rows));
        showData(m_recallTotal, QStringLiteral("总共:") + QString::number(m_recCount));
        m_cover.reset();
        playCurrentWord();
        break;
    case fxmode::ListenChoose: {
        QStringList questions = outcome.order;
        if (outcome.restored) {
            // Kept questions are filtered against the current row count before use.
            questions = validRows(outcome.pendingQuestions, rows);
            if (questions.isEmpty()) // nothing usable was kept: the whole lesson again
                questions = drawOrder(rows, false);
        }
        startChoiceRound(questions);
        break;
    }
    case fxmode::Dictation:
        showData(m_dictDone, QStringLiteral("完成:") + QString::number(m_recCount - rows));
        showData(m_dictTotal, QStringLiteral("总共:") + QString::number(m_recCount));
        // Row moves were ignored during the load, so the first word is shown here.
        dictationShowWord(outcome.restored);
        break;
    default:
        break;
    }
}

void ReviewFrame::onRowChanged()
{
    // The listen-and-choose page is driven by its round and not by the cursor, so only the other
    // two modes follow row moves.
    if (m_suppressShow)
        return;
    if (m_mode == fxmode::Recall)
        recallShowWord();
    else if (m_mode == fxmode::Dictation)
        dictationShowWord(false);
}

void ReviewFrame::fillLessonParts(const QString &lesson)
{
    // Blocked so that clearing and refilling do not run onPartChanged; the caller decides whether
    // to load.
    const QSignalBlocker block(m_partBox);
    m_partBox->clear();
    // The lesson's items are its word groups in order, then the whole lesson.
    const QStringList items = lessonPartItems(lesson);
    for (int i = 0; i < items.size(); ++i) {
        // Each item except the last stores its group index, and the last stores WholeLesson. For
        // example, items A, B and 全部 give 0, 1 and WholeLesson, followed by the due-today item.
        const ReviewPart part = i + 1 == items.size() ? ReviewPart::WholeLesson : ReviewPart(i);
        m_partBox->addItem(items[i], int(part));
    }
    m_partBox->addItem(DueTodayPart, int(ReviewPart::DueToday));
    m_partBox->setCurrentIndex(0);
}

std::optional<ReviewPart> ReviewFrame::currentPart() const
{
    const QVariant data = m_partBox->currentData();
    // An empty box has no current data, so no part is chosen.
    if (!data.isValid())
        return std::nullopt;
    return ReviewPart(data.toInt());
}

QString ReviewFrame::studiedName() const
{
    // With the due-today part chosen, the studied name is that item's text and not the lesson.
    return currentPart() == ReviewPart::DueToday ? DueTodayPart : currentLesson;
}

void ReviewFrame::showDueWords()
{
    // A change of the selection loads it, as the learner's choice does.
    m_partBox->setCurrentIndex(m_partBox->findData(int(ReviewPart::DueToday)));
}

void ReviewFrame::onPartChanged()
{
    // Stored in the shared memory so that initializeFrame can restore it the next time the frame
    // opens.
    if (m_memory)
        m_memory->part = currentPart();
    m_loadTimer->start();
}

void ReviewFrame::selectLesson(const QString &lesson, const QString &parentCaption)
{
    Q_UNUSED(parentCaption)
    currentLesson = lesson;
    lessonMenuLabel->setText(currentLesson);
    lessonMenuLabel->setAccessibleName(QStringLiteral("学习课程: ") + currentLesson);
    cfg::WordFX::Lesson.write(currentLesson);
    // The refill is blocked, so the load comes from the click below, which runs enterMode(1).
    fillLessonParts(currentLesson);
    if (m_memory)
        m_memory->part = currentPart();
    m_modeButtons[0]->click();
}

void ReviewFrame::onSpeakTimesChanged()
{
    // The same check keeps each of these handlers from writing values that are being loaded into
    // the controls.
    if (!m_initialising)
        cfg::WordFX::SpeakTimes.write(m_speakTimesBox->value());
}

void ReviewFrame::onPauseChanged()
{
    if (!m_initialising)
        cfg::WordFX::JGTime.write(m_pauseBox->value());
}

void ReviewFrame::onRandomOrderToggled()
{
    if (m_initialising)
        return;
    m_randomOrder = m_randomOrderBox->isChecked();
    cfg::WordFX::RandomOrder.write(m_randomOrder);
    // A new order changes the rows, so the list is loaded again.
    m_loadTimer->start();
}

void ReviewFrame::onMuteToggled()
{
    if (!m_initialising)
        cfg::WordFX::Mute.write(m_muteBox->isChecked());
}

void ReviewFrame::onTempoChanged()
{
    if (!m_initialising)
        cfg::System::Tempo.write(m_tempoSlider->value());
}

void ReviewFrame::onLessonLabelActivated()
{
    m_hint->hide();
    popUpLessonMenu();
}

void ReviewFrame::onHintTimer()
{
    // Stopping makes the hint appear once for each start of the timer.
    m_hintTimer->stop();
    m_hint->showBeside(lessonMenuLabel, QStringLiteral("提示："), QStringLiteral("点击这里，选择学习课程！"),
                       5000);
}

bool ReviewFrame::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The lesson label works as a button: a mouse release, Return, Enter or Space opens the lesson
    // menu, and the event is consumed.
    if (watched == lessonMenuLabel) {
        if (type == QEvent::MouseButtonRelease) {
            onLessonLabelActivated();
            return true;
        }
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                onLessonLabelActivated();
                return true;
            }
        }
    } else if (watched == m_answerBox && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            onAnswerEntered();
            // Consumed, so the line edit does not also handle the key.
            return true;
        }
    } else if (watched == m_optionsPanel && type == QEvent::Resize) {
        // Only hides the hint; the resize still goes on to WorkFrame.
        m_hint->hide();
    }
    return WorkFrame::eventFilter(watched, event);
}

void ReviewFrame::releaseStep()
{
    // Every timer is stopped so that none fires on the table closed below.
    for (QTimer *t : {m_loadTimer, m_questionTimer, m_nextQuestionTimer, m_rightMarkTimer, m_roundEndTimer,
                      m_dictationTimer, m_hintTimer})
        t->stop();
    // While a load is pending the table does not hold the shown mode's words: nothing is saved
    // and the keys stay as they were.
    // A failed save throws; the main window says what was lost and releases the frame anyway.
    if (m_wordTemp->isOpen() && !m_loadTimer->isActive()) {
        MessagePrompt prompt(this);
        // The round's pending questions are saved so that a later load can offer them as
        // pendingQuestions to resume listen-and-choose.
        saveOnClose(Kind, m_mode, *m_wordTemp, prompt, m_round.pending());
    }
    // The table is closed whether or not a save ran.
    m_wordTemp->close();
}

void ReviewFrame::playWord(const QString &soundCode)
{
    if (soundCode.isEmpty())
        return;
    // Tempo and mute are read from the controls at each play.
    audio().playClip(soundCode, m_tempoSlider->value(), m_muteBox->isChecked());
}

void ReviewFrame::playCurrentWord()
{
    // With no table open or no rows, nothing plays.
    if (!m_wordTemp->isOpen() || m_wordTemp->isEmpty())
        return;
    playWord(m_wordTemp->text(schema::WordTemp::SoundCode));
}

void ReviewFrame::showData(QLabel *label, const QString &text)
{
    label->setText(text);
    // The accessible name follows the text, so a screen reader reads the label's current value.
    label->setAccessibleName(text);
}

} // namespace hoshi::words
