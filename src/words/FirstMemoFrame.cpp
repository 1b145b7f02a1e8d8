// The first-memorisation frame: construction, modes, the load step, the options row, the
// lesson choice, the first-use hint and the release step.
#include "words/FirstMemoFrame.h"
#include "words/BrowsePage.h"
#include "words/FirstMemoSettings.h"
#include "words/FollowReadPage.h"
#include "words/MessagePrompt.h"
#include "words/SpellingPage.h"
#include "words/WordByWordPage.h"
#include "words/WordFrameArt.h"
#include "words/WordPageParts.h"
#include "words/drill/UnfinishedStore.h"
#include "words/drill/WordList.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/MessageBox.h"
#include "app/Shell.h"
#include "app/StoredLesson.h"
#include "audio/AudioService.h"
#include "audio/SoundRecorder.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "widgets/BalloonHint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::words {

namespace {

// Passed to modeOnOpening, loadWords and saveOnClose so that they act on this frame's kind.
constexpr auto Kind = WordFrameKind::FirstMemorisation;
const QString HintTitle = QStringLiteral("提示：");

// Clears a guard when a handler ends, also when an error ends it early.
struct GuardReset
{
    // Holds a reference, so the guard must not outlive the flag it clears.
    bool &flag;
    ~GuardReset() { flag = false; }
};

} // namespace

QToolButton *FirstMemoFrame::modeButton(StudyMode mode) const
{
    // Modes count from 1 and the array from 0: mode 3 uses the third button, at index 2.
    return m_modeButtons[int(mode) - 1];
}

// Image 1 for the current mode, 2 for a mode marked learnt, 0 for the others; before any mode
// is current every button shows image 0.
void FirstMemoFrame::setModeImages(StudyMode current, bool anyCurrent)
{
    for (StudyMode mode : StudyModes) {
        int image = 0;
        if (anyCurrent && mode == current)
            image = 1;
        else if (anyCurrent && firstmemo::modeLearnt(mode))
            image = 2;
        QToolButton *b = modeButton(mode);
        b->setIcon(modePicture(int(mode), image));
        b->setProperty("imageIndex", image);
        // Screen readers hear "current" or "learnt" as the button's description; image 0 clears
        // it.
        b->setAccessibleDescription(image == 1   ? QStringLiteral("当前")
                                    : image == 2 ? QStringLiteral("已学完")
                                                 : QString());
    }
}

void FirstMemoFrame::initializeFrame()
{
    // Stays true while the settings are put into the widgets and the opening mode is clicked;
    // onLoadDue sets it again for each load.
    m_initialising = true;
    m_followReadPage->fillInputDevices();
    m_followReadPage->colourSpectrum();
    audio().recorder().RecordedSoundFreeMemory();

    m_mute = firstmemo::mute();
    // Picks the lesson to open from the stored one and the catalogue; writeLesson is handed over
    // so that the chosen lesson can be stored.
    currentLesson = openingLesson(firstmemo::lesson(), *lessonCatalogue(), firstmemo::writeLesson, this);
    m_speakTimesBox->setValue(firstmemo::speakTimes());
    m_pauseBox->setValue(firstmemo::pauseSeconds());
    m_randomBox->setChecked(firstmemo::randomOrder());
    m_muteBox->setChecked(m_mute);
    // The stored settings go into the widgets before showLesson, fillParts and the mode click, so
    // the first load uses them.
    m_tempoSlider->setValue(firstmemo::tempo());
    showLesson();
    fillParts();

    MessagePrompt prompt(this);
    const OpeningMode opening = modeOnOpening(Kind, prompt);
    if (opening.showCompletion) {
        // Browse mode is opened with every mode button then drawn as learnt (image 2). This
        // overrides the images that the Browse click set a moment before.
        autoPlay().take(this);
        modeButton(StudyMode::Browse)->click();
        for (StudyMode mode : StudyModes) {
            modeButton(mode)->setIcon(modePicture(int(mode), 2));
            modeButton(mode)->setProperty("imageIndex", 2);
        }
        const QString main = g::mainForm ? g::mainForm->windowTitle() : QString();
        showMessage(main + QStringLiteral("提示"),
                    currentLesson + QStringLiteral(" 在智能记忆中已学习完！可选择新内容进行学习。"),
                    QMessageBox::Warning, QMessageBox::Ok, this);
    } else if (opening.mode >= 1 && opening.mode <= 4) {
        // Only modes 1 to 4 open one; any other value leaves every mode unclicked, and no load is
        // started.
        modeButton(StudyMode(opening.mode))->click();
    }

    m_initialising = false;
    // The main window's own first-use balloons: this frame's hint waits until they are gone.
    for (BalloonHint *other : window()->findChildren<BalloonHint *>())
        if (other != m_hint)
            other->installEventFilter(this);
    // The hint is shown only on the first three uses; the timer's interval comes from wherever it
    // was set before this call.
    if (g::hintShowCount < 3)
        m_hintTimer->start();
}

void FirstMemoFrame::showLesson()
{
    m_lessonLabel->setText(currentLesson);
    m_lessonLabel->setAccessibleName(QStringLiteral("学习课程：") + currentLesson);
}

void FirstMemoFrame::fillParts()
{
    // The blocker keeps clear, addItems and setCurrentIndex from reaching the part box's handlers;
    // the load that follows reads index 0.
    const QSignalBlocker block(m_partBox);
    m_partBox->clear();
    m_partBox->addItems(lessonPartItems(currentLesson));
    m_partBox->setCurrentIndex(0);
}

void FirstMemoFrame::enterMode(StudyMode mode)
{
    // Clicking the button sends the change through the same path as a learner's click.
    modeButton(mode)->click();
}

void FirstMemoFrame::onModeClicked(StudyMode mode)
{
    // Auto-play is stopped only when this frame owns it; if another view holds it, it keeps
    // running.
    if (ownsAutoPlay() && autoPlay().isPlaying())
        autoPlay().stop();
    audio().stopAndClose(AudioService::Channel::Clip);
    // A running cycle leaves the browse controls as they were: put them back to stopped.
    m_browsePage->resetPlayback();
    m_browsePage->clearTexts();
    m_followReadPage->clearTexts();
    m_wordByWordPage->reset();
    m_spellingPage->reset();

    m_mode = mode;
    // Pages are stacked in mode order: mode 1 is at page 0.
    m_pages->setCurrentIndex(int(mode) - 1);
    // Only the browse mode has an auto-play cycle.
    autoPlay().take(mode == StudyMode::Browse ? this : nullptr);
    setModeImages(mode);

    // Showing 1 in the spin boxes and an unchecked mute box in follow-read and word-by-word
    // does not store them: the learner's browse settings stay as they are.
    const auto showOptions = [this](int speakTimes, int pauseSeconds, bool mute, bool enabled) {
        // The blockers keep the shown values out of the settings; in Spelling, showOptions is not
        // called, so the boxes keep the values and enabled state of the previous mode.
        const QSignalBlocker b1(m_speakTimesBox), b2(m_pauseBox), b3(m_muteBox);
        m_speakTimesBox->setValue(speakTimes);
        m_pauseBox->setValue(pauseSeconds);
        m_muteBox->setChecked(mute);
        for (QWidget *w : std::initializer_list<QWidget *>{m_speakTimesBox, m_pauseBox, m_muteBox})
            w->setEnabled(enabled);
    };
    switch (mode) {
    case StudyMode::Browse:
        showOptions(firstmemo::speakTimes(), firstmemo::pauseSeconds(), m_mute, true);
        firstmemo::writeBrowseEntered();
        m_browsePage->connectGrid(true);
        break;
    case StudyMode::FollowRead:
        showOptions(1, 1, false, false);
        m_browsePage->connectGrid(false);
        m_followReadPage->focusPlayButton();
        break;
    case StudyMode::WordByWord:
        showOptions(1, 1, false, false);
        m_browsePage->connectGrid(false);
        m_wordByWordPage->enter();
        break;
    case StudyMode::Spelling:
        m_browsePage->connectGrid(false);
        m_spellingPage->enter();
        break;
    }
    // Every mode change loads again after 200 ms through onLoadDue; releaseStep treats a running
    // timer as a pending load.
    m_loadTimer->setInterval(200);
    m_loadTimer->start();
}

void FirstMemoFrame::reload()
{
    // Uses the timer's current interval, which is 200 ms once any mode has been entered.
    m_loadTimer->start();
}

void FirstMemoFrame::onLoadDue()
{
    m_loadTimer->stop();
    // A reload ends a drill at once: a pending result or countdown must not act on the new list.
    m_wordByWordPage->stopDrill();
    m_spellingPage->stopDrill();
    m_initialising = true;
    // Resets m_initialising when the load ends, on every path out of it.
    const GuardReset guard{m_initialising};
    LoadRequest request;
    request.lesson = currentLesson;
    request.partIndex = m_partBox->currentIndex();
    request.partText = m_partBox->currentText();
    request.randomOrder = m_randomBox->isChecked();

    MessagePrompt prompt(this);
    const LoadOutcome outcome = loadWords(Kind, int(m_mode), *m_wordTable, request, prompt);
    m_loadedCount = outcome.wordCount;
    // The saved row is restored only in follow-read; the other pages get the restored flag and
    // handle it in showFirstWord.
    if (outcome.restored && m_mode == StudyMode::FollowRead && outcome.restoreRow >= 1)
        m_wordTable->moveTo(outcome.restoreRow);
    switch (m_mode) {
    case StudyMode::Browse:
        m_browsePage->showFirstWord();
        break;
    case StudyMode::FollowRead:
        m_followReadPage->showFirstWord(outcome.restored);
        break;
    case StudyMode::WordByWord:
        m_wordByWordPage->showFirstWord(outcome.restored);
        break;
    case StudyMode::Spelling:
        m_spellingPage->showFirstWord(outcome.restored);
        break;
    }
}

void FirstMemoFrame::selectLesson(const QString &lesson, const QString &parentCaption)
{
    Q_UNUSED(parentCaption)
    currentLesson = lesson;
    showLesson();
    firstmemo::writeLesson(currentLesson);
    stopFromFullScreen();
    fillParts();
    modeButton(StudyMode::Browse)->click();
}

void FirstMemoFrame::playCurrentWord()
{
    // Nothing is played for a closed or empty table.
    if (!m_wordTable->isOpen() || m_wordTable->isEmpty())
        return;
    // The clip plays at the slider's tempo (-50..50) and with the mute box as it is shown, which
    // is unchecked in follow-read and word-by-word.
    audio().playClip(m_wordTable->text(schema::WordTemp::SoundCode), m_tempoSlider->value(),
                     m_muteBox->isChecked());
}

void FirstMemoFrame::autoPlayRunning(bool running)
{
    m_optionsPanel->setEnabled(!running);
}

AutoPlay &FirstMemoFrame::autoPlay() const
{
    return shell().autoPlay();
}

bool FirstMemoFrame::ownsAutoPlay() const
{
    return shell().autoPlay().owns(this);
}

void FirstMemoFrame::autoPlayClipDone()
{
    // A clip end counts only for a cycle this frame owns and runs while it is the current frame;
    // others are ignored.
    if (!ownsAutoPlay() || !autoPlay().isPlaying() || g::currentFrame != this)
        return;
    m_browsePage->clipDone();
}

QString FirstMemoFrame::fullScreenLesson() const
{
    return m_lessonLabel->text();
}

QString FirstMemoFrame::fullScreenJapanese() const
{
    return m_browsePage->wordText();
}

QString FirstMemoFrame::fullScreenChinese() const
{
    return m_browsePage->meaningText();
}

int FirstMemoFrame::fullScreenRecNo() const
{
    // Returns 0 while the table is closed, as fullScreenCount does.
    return m_wordTable->isOpen() ? m_wordTable->recNo() : 0;
}

int FirstMemoFrame::fullScreenCount() const
{
    return m_wordTable->isOpen() ? m_wordTable->rowCount() : 0;
}

// The window's commands are the browse page's buttons; in another mode the page is hidden
// and its buttons do nothing.
void FirstMemoFrame::startAutoPlay()
{
    if (m_mode == StudyMode::Browse)
        m_browsePage->play();
}

void FirstMemoFrame::stopAutoPlay()
{
    if (m_mode == StudyMode::Browse)
        m_browsePage->stop();
}

void FirstMemoFrame::previousItem()
{
    if (m_mode == StudyMode::Browse)
        m_browsePage->previous();
}

void FirstMemoFrame::nextItem()
{
    if (m_mode == StudyMode::Browse)
        m_browsePage->next();
}

void FirstMemoFrame::firstItem()
{
    if (m_mode == StudyMode::Browse)
        m_browsePage->first();
}

void FirstMemoFrame::onLessonLabelClicked()
{
    // The hint points at the label, so it is hidden before the lesson menu opens.
    m_hint->hide();
    popUpLessonMenu();
}

void FirstMemoFrame::pointAtLessonChoice(int delayMs)
{
    // Also sets the interval of later starts of the hint timer, such as the one in
    // initializeFrame.
    m_hintTimer->setInterval(delayMs);
    m_hintTimer->start();
}

bool FirstMemoFrame::otherHintShowing() const
{
    for (const BalloonHint *other : window()->findChildren<BalloonHint *>())
        if (other != m_hint && other->isVisible())
            return true;
    return false;
}

void FirstMemoFrame::onHintDue()
{
    m_hintTimer->stop();
    // No hint over the full-screen window. A visible balloon defers it: the Hide event of that
    // balloon restarts the timer after 300 ms.
    if (fullScreenShowing())
        return;
    if (otherHintShowing()) {
        m_hintWaiting = true;
        return;
    }
    m_hintWaiting = false;
    m_hint->showBeside(m_lessonLabel, HintTitle, LessonHintText, 5000);
}

void FirstMemoFrame::skinChanged()
{
    m_followReadPage->colourSpectrum();
}

bool FirstMemoFrame::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // The label acts as a button: a mouse release, or Return, Enter or Space, opens the lesson
    // menu, and the event is consumed.
    if (watched == m_lessonLabel) {
        if (type == QEvent::MouseButtonRelease) {
            onLessonLabelClicked();
            return true;
        }
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                onLessonLabelClicked();
                return true;
            }
        }
    } else if (watched == m_optionsPanel) {
        // The hint is placed beside the label, so any resize of the options row hides it instead
        // of leaving it misplaced.
        if (type == QEvent::Resize)
            m_hint->hide();
    } else if (qobject_cast<BalloonHint *>(watched)) {
        // Another balloon shows: this hint gives way and comes once that one is gone.
        if (type == QEvent::Show && m_hint->isVisible()) {
            m_hint->hide();
            m_hintWaiting = true;
        } else if (type == QEvent::Hide && m_hintWaiting) {
            pointAtLessonChoice(300);
        }
    }
    return WorkFrame::eventFilter(watched, event);
}

void FirstMemoFrame::releaseStep()
{
    m_hint->hide();
    // Playback, drills and the recorder stop before the save, so that nothing pending acts on the
    // table while it is saved and closed.
    m_browsePage->resetPlayback();
    m_wordByWordPage->stopDrill();
    m_spellingPage->stopDrill();
    m_followReadPage->stopRecorder();
    // While a load is pending (before the first one, or right after a mode change) the table
    // does not hold the shown mode's words: nothing is saved and the keys stay as they were.
    if (m_wordTable->isOpen() && !m_loadTimer->isActive()) {
        MessagePrompt prompt(this);
        saveOnClose(Kind, int(m_mode), *m_wordTable, prompt);
    }
    // Closed in every case, also when nothing was saved.
    m_wordTable->close();
}

} // namespace hoshi::words
