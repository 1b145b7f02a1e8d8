/*
 * Text-reading frame. The chosen lesson part's sentences are selected from the word-text database
 * and decoded into the memory working table. A TableCursor shows them in two labels, in the list
 * and in the full-screen mirror. Auto-play is a chain: a finished clip (autoPlayClipDone) starts
 * the step timer, and its timeout asks m_cycle whether to read again, move, go to the first row or
 * stop. A cursor move fires onRowChanged, which shows and plays the new row. m_loading keeps
 * control filling from writing settings or playing, and m_syncingList keeps list selection from
 * moving the cursor back.
 */
#include "reading/TextReaderFrame.h"

#include "app/Globals.h"
#include "app/PauseInterval.h"
#include "app/Shell.h"
#include "app/StoredLesson.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/Query.h"
#include "content/TableCursor.h"
#include "reading/TextLesson.h"
#include "reading/TextSettings.h"
#include "widgets/BalloonHint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace hoshi::reading {

namespace {

// Sets a flag for the lifetime of the guard (also when a handler ends by an exception).
class FlagGuard
{
public:
    // The old value is restored rather than false, so an inner guard inside an outer one leaves
    // the flag still set.
    explicit FlagGuard(bool &flag) : m_flag(flag), m_old(flag) { m_flag = true; }
    ~FlagGuard() { m_flag = m_old; }
    FlagGuard(const FlagGuard &) = delete;
    FlagGuard &operator=(const FlagGuard &) = delete;

private:
    bool &m_flag;
    bool m_old;
};

// Keeps the label's accessible name equal to its text for screen readers.
void setTextAndName(QLabel *label, const QString &text)
{
    label->setText(text);
    label->setAccessibleName(text);
}

} // namespace

TextReaderFrame::TextReaderFrame(Shell &shell, QWidget *parent)
    : WorkFrame(QStringLiteral("TextFrame01"), shell, parent)
{
    // The cursor is created before connectControls, which connects its afterScroll signal.
    m_cursor = new TableCursor(dbname::Memory, WorkingTable, this);
    buildControls();
    connectControls();
}

TextReaderFrame::~TextReaderFrame() = default;

void TextReaderFrame::connectControls()
{
    // Sentences load on the timer's timeout; starting a running QTimer restarts it, so several
    // requests made before it fires give one load.
    connect(m_loadTimer, &QTimer::timeout, this, &TextReaderFrame::loadSentences);
    connect(m_stepTimer, &QTimer::timeout, this, &TextReaderFrame::onStepTimeout);
    connect(m_hintTimer, &QTimer::timeout, this, &TextReaderFrame::onHintTimeout);
    connect(m_cursor, &TableCursor::afterScroll, this, &TextReaderFrame::onRowChanged);

    connect(m_startButton, &QPushButton::clicked, this, &TextReaderFrame::onStartClicked);
    connect(m_pauseButton, &QPushButton::clicked, this, &TextReaderFrame::onPauseClicked);
    connect(m_stopButton, &QPushButton::clicked, this, &TextReaderFrame::onStopClicked);
    connect(m_previousButton, &QPushButton::clicked, this, &TextReaderFrame::onPreviousClicked);
    connect(m_nextButton, &QPushButton::clicked, this, &TextReaderFrame::onNextClicked);
    connect(m_fullScreenButton, &QToolButton::clicked, this, [] { openFullScreen(); });

    // fillLessonParts blocks the combo's signals as well, so only a user's choice of part reloads
    // here.
    connect(m_partCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_loading)
            m_loadTimer->start();
    });
    connect(m_readingsSpin, &QSpinBox::valueChanged, this, &TextReaderFrame::onSpeakTimesChanged);
    connect(m_pauseSpin, &QSpinBox::valueChanged, this, &TextReaderFrame::onPauseChanged);
    connect(m_loopCheck, &QCheckBox::toggled, this, &TextReaderFrame::onLoopToggled);
    connect(m_muteCheck, &QCheckBox::toggled, this, &TextReaderFrame::onMuteToggled);
    connect(m_tempoSlider, &QSlider::valueChanged, this, &TextReaderFrame::onTempoChanged);

    connect(m_sentenceList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { onGridRowChanged(current.row()); });
    connect(m_sentenceList, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // A click on the row already shown reads it again; a click on another row moved there,
        // and the move read it.
        if (index.row() == m_rowAtPress && !m_cycle.isPlaying())
            playCurrent();
    });
    // Row heights are recomputed after each model reset so multi-line sentences fit.
    connect(m_model, &QAbstractItemModel::modelReset, m_sentenceList, &QTableView::resizeRowsToContents);
}

// The guard covers taking auto-play, resolving the opening lesson and filling the controls from
// stored settings, so their change handlers write nothing back. It ends before the load timer
// starts, and loadSentences then sets it again. The first-use hint is only scheduled while fewer
// than 3 hints have been shown.
void TextReaderFrame::initializeFrame()
{
    {
        FlagGuard loading(m_loading);
        shell().autoPlay().take(this);
        currentLesson =
            openingLesson(textsettings::lesson(), *lessonCatalogue(), textsettings::setLesson, this);
        setTextAndName(lessonMenuLabel, currentLesson);
        fillLessonParts(currentLesson);
        m_readingsSpin->setValue(textsettings::speakTimes());
        m_pauseSpin->setValue(textsettings::pauseSeconds());
        m_loopCheck->setChecked(textsettings::loop());
        m_muteCheck->setChecked(textsettings::mute());
        m_tempoSlider->setValue(textsettings::tempo());
    }
    m_loadTimer->start();
    if (g::hintShowCount < 3)
        m_hintTimer->start();
}

void TextReaderFrame::fillLessonParts(const QString &lesson)
{
    // Without the blocker, clear, addItems and setCurrentIndex would emit currentIndexChanged and
    // start a load; callers start the load themselves. A name without parts leaves index -1, so
    // selectSentences applies no filter.
    const QSignalBlocker blocker(m_partCombo);
    m_partCombo->clear();
    m_partCombo->addItems(textParts(lesson));
    m_partCombo->setCurrentIndex(m_partCombo->count() > 0 ? 0 : -1);
}

// The full-screen window is stopped first, then the old list's cycle ends before the lesson
// changes, is stored and its parts refilled.
void TextReaderFrame::selectLesson(const QString &lesson, const QString &parentCaption)
{
    Q_UNUSED(parentCaption)
    stopFromFullScreen();
    // A running or halted cycle ends: it belonged to the old list.
    if (m_cycle.state() == AutoPlayCycle::State::Playing || m_cycle.state() == AutoPlayCycle::State::Paused)
        onStopClicked();
    currentLesson = lesson;
    setTextAndName(lessonMenuLabel, currentLesson);
    textsettings::setLesson(currentLesson);
    fillLessonParts(currentLesson);
    m_loadTimer->start();
}

// Stops every timer, hides the hint and closes the cursor.
void TextReaderFrame::releaseStep()
{
    m_stepTimer->stop();
    m_loadTimer->stop();
    m_hintTimer->stop();
    m_hint->hide();
    m_cursor->close();
}

// Under m_loading, a playing cycle is stopped and a paused one ends (reloaded). TextTemp is
// rebuilt from the selected part, and the cursor is reopened at the first row. Cursor moves during
// the load only clear the labels in onRowChanged, so showCurrent is called explicitly afterwards.
void TextReaderFrame::loadSentences()
{
    m_loadTimer->stop();
    FlagGuard loading(m_loading);
    if (m_cycle.isPlaying())
        onStopClicked();
    m_cycle.reloaded();

    Query source(dbname::WordText);
    selectSentences(source, currentLesson, m_partCombo->currentIndex(), m_partCombo->currentText());
    source.open();
    // This "1 of count" text is provisional; showCurrent below replaces it with the cursor's real
    // position.
    setTextAndName(m_positionPanel, positionText(1, source.recordCount()));

    ContentDatabases &databases = ContentDatabases::instance();
    // The cursor is closed before fillWorkingTable drops and recreates the table it reads.
    m_cursor->close();
    fillWorkingTable(source, databases.database(dbname::Memory), databases.textKey());
    source.close();
    m_cursor->open();
    m_cursor->first();

    showCurrent();
    mirrorToFullScreen(true);
    updateButtons();
    moveFocus();
}

void TextReaderFrame::onRowChanged()
{
    // During a load, a row change only clears the display and plays nothing.
    if (m_loading) {
        m_japaneseLabel->clear();
        m_chineseLabel->clear();
        m_positionPanel->clear();
        return;
    }
    showCurrent();
    mirrorToFullScreen();
    updateButtons();
    // Each row change plays the new row; this is how the cycle's NextRow and FirstRow steps read
    // the next sentence.
    playCurrent();
}

void TextReaderFrame::showCurrent()
{
    const bool hasRow = m_cursor->isOpen() && !m_cursor->isEmpty();
    setTextAndName(m_japaneseLabel, hasRow ? m_cursor->text(schema::TextTemp::JuZi) : QString());
    setTextAndName(m_chineseLabel, hasRow ? m_cursor->text(schema::TextTemp::JuYi) : QString());
    setTextAndName(m_positionPanel, positionText(fullScreenRecNo(), fullScreenCount()));
    const QSignalBlocker blocker(m_sentenceList->selectionModel());
    // m_syncingList, together with the blocked selection signals, keeps selectRow from feeding
    // back into onGridRowChanged and moving the cursor.
    FlagGuard syncing(m_syncingList);
    if (hasRow)
        m_sentenceList->selectRow(m_cursor->currentRow());
    else
        m_sentenceList->clearSelection();
}

void TextReaderFrame::playCurrent()
{
    // With no open row there is no clip, so no clip-done arrives to advance a running cycle.
    if (!m_cursor->isOpen() || m_cursor->isEmpty())
        return;
    const QString code = m_cursor->text(schema::TextTemp::SoundCode);
    if (code.isEmpty())
        return; // nothing to read, so a running cycle does not advance
    audio().playClip(code, m_tempoSlider->value(), m_muteCheck->isChecked());
}

void TextReaderFrame::updateButtons()
{
    // Both values are 0 while the cursor is closed, which disables start, previous and next.
    const CycleButtons b = cycleButtons(m_cycle.state(), fullScreenRecNo(), fullScreenCount());
    m_startButton->setText(b.startCaption);
    m_startButton->setVisible(b.startVisible);
    m_startButton->setEnabled(b.startEnabled);
    m_pauseButton->setVisible(b.pauseVisible);
    m_stopButton->setEnabled(b.stopEnabled);
    m_previousButton->setEnabled(b.previousEnabled);
    m_nextButton->setEnabled(b.nextEnabled);
    m_optionsPanel->setEnabled(b.optionsEnabled);
}

void TextReaderFrame::moveFocus()
{
    focusAfterCommand(m_sentenceList);
}

void TextReaderFrame::onGridRowChanged(int row)
{
    // The list row is 0-based and the cursor record 1-based: row 0 moves to record 1. Syncing,
    // loading, no row or the current row change nothing.
    if (m_syncingList || m_loading || row < 0 || row == m_cursor->currentRow())
        return;
    m_cursor->moveTo(row + 1);
}

// The reading count comes from the stored setting. playCurrent starts the first reading, and later
// steps follow from autoPlayClipDone.
void TextReaderFrame::onStartClicked()
{
    if (m_cycle.isPlaying() || !m_cursor->isOpen() || m_cursor->isEmpty())
        return;
    m_cycle.start(textsettings::speakTimes());
    shell().autoPlay().start();
    updateButtons();
    moveFocus();
    playCurrent();
}

void TextReaderFrame::startAutoPlay()
{
    onStartClicked();
}

void TextReaderFrame::onPauseClicked()
{
    if (!m_cycle.isPlaying())
        return;
    m_cycle.pause();
    shell().autoPlay().stop();
    // A pause that was pending must not take the next step when the cycle resumes.
    m_stepTimer->stop();
    // Closing the clip channel means no clip-done arrives for the reading that was cut off.
    audio().stopAndClose(AudioService::Channel::Clip);
    // 上一个/下一个 stay as the running cycle had them; a move to another sentence (list,
    // keyboard) sets them by its position again.
    const bool previousEnabled = m_previousButton->isEnabled();
    const bool nextEnabled = m_nextButton->isEnabled();
    updateButtons();
    m_previousButton->setEnabled(previousEnabled);
    m_nextButton->setEnabled(nextEnabled);
    moveFocus();
}

// Also used by loadSentences, selectLesson and the Stop step; the cursor stays where it is.
void TextReaderFrame::onStopClicked()
{
    m_cycle.stop();
    shell().autoPlay().stop();
    m_stepTimer->stop();
    audio().stopAndClose(AudioService::Channel::Clip);
    updateButtons();
    moveFocus();
}

// Moving the cursor fires afterScroll, so onRowChanged shows and plays the new sentence.
void TextReaderFrame::onPreviousClicked()
{
    if (m_cycle.isPlaying())
        return;
    m_cursor->prior();
    updateButtons();
    moveFocus();
}

void TextReaderFrame::onNextClicked()
{
    if (m_cycle.isPlaying())
        return;
    m_cursor->next();
    updateButtons();
    moveFocus();
}

void TextReaderFrame::firstItem()
{
    m_cursor->first();
    updateButtons();
    moveFocus();
}

// Only a playing cycle counts the reading and starts the pause, whose length is the stored seconds
// converted by pauseIntervalMs.
void TextReaderFrame::autoPlayClipDone()
{
    if (m_cycle.readingEnded())
        m_stepTimer->start(pauseIntervalMs(textsettings::pauseSeconds()));
}

void TextReaderFrame::onStepTimeout()
{
    m_stepTimer->stop();
    // Another view (the word strip) may have taken auto-play during the pause.
    const AutoPlay &autoPlay = shell().autoPlay();
    if (!autoPlay.isPlaying() || !autoPlay.owns(this))
        return;
    // Example: with 5 rows and recNo 5, atLast is true, so after the last reading the cycle loops
    // or stops.
    const bool atLast = m_cursor->recNo() >= m_cursor->rowCount();
    // NextRow and FirstRow only move the cursor; onRowChanged then plays the new row.
    switch (m_cycle.afterPause(atLast, m_loopCheck->isChecked(), textsettings::speakTimes())) {
    case AutoPlayCycle::Step::Idle:
        break;
    case AutoPlayCycle::Step::ReadAgain:
        playCurrent();
        break;
    case AutoPlayCycle::Step::NextRow:
        m_cursor->next();
        break;
    case AutoPlayCycle::Step::FirstRow:
        m_cursor->first();
        break;
    case AutoPlayCycle::Step::Stop:
        onStopClicked();
        break;
    }
}

void TextReaderFrame::onHintTimeout()
{
    m_hintTimer->stop();
    // The hint is skipped while the full-screen window shows; otherwise it stays for 5000 ms
    // beside the lesson label.
    if (fullScreenShowing())
        return;
    m_hint->showBeside(lessonMenuLabel, QStringLiteral("提示："), QStringLiteral("点击这里，选择学习课程！"),
                       5000);
}

void TextReaderFrame::popUpLessonMenu(const QPoint &globalPos)
{
    m_hint->hide();
    // The shell may have no lesson menu, and then nothing opens.
    if (QMenu *menu = shell().lessonMenu())
        menu->popup(globalPos);
}

void TextReaderFrame::onSpeakTimesChanged(int value)
{
    // Like the other setting handlers, this writes nothing while controls are being filled.
    if (!m_loading)
        textsettings::setSpeakTimes(value);
}

void TextReaderFrame::onPauseChanged(int value)
{
    if (!m_loading)
        textsettings::setPauseSeconds(value);
}

void TextReaderFrame::onLoopToggled(bool checked)
{
    if (m_loading)
        return;
    textsettings::setLoop(checked);
    // Changing loop reloads the list, and loadSentences stops a playing cycle.
    m_loadTimer->start();
}

void TextReaderFrame::onMuteToggled(bool checked)
{
    if (!m_loading)
        textsettings::setMute(checked);
}

void TextReaderFrame::onTempoChanged(int value)
{
    if (!m_loading)
        textsettings::setTempo(value);
}

QString TextReaderFrame::fullScreenLesson() const
{
    return lessonBarText(currentLesson, m_partCombo->currentIndex(), m_partCombo->currentText());
}

QString TextReaderFrame::fullScreenJapanese() const
{
    return m_japaneseLabel->text();
}

QString TextReaderFrame::fullScreenChinese() const
{
    return m_chineseLabel->text();
}

int TextReaderFrame::fullScreenRecNo() const
{
    // 0 while the cursor is closed, matching the empty-list case of cycleButtons.
    return m_cursor->isOpen() ? m_cursor->recNo() : 0;
}

int TextReaderFrame::fullScreenCount() const
{
    return m_cursor->isOpen() ? m_cursor->rowCount() : 0;
}

bool TextReaderFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The lesson label acts as a button: a mouse release, or Return, Enter or Space, opens the
    // lesson menu, and a resize hides the hint. A double-click on the sentence labels or area
    // opens full screen. While the cycle plays, presses on the list and navigation keys are
    // swallowed; otherwise a press records the row for the click handler.
    const QEvent::Type type = event->type();
    if (watched == lessonMenuLabel) {
        if (type == QEvent::MouseButtonRelease) {
            popUpLessonMenu(QCursor::pos());
            return true;
        }
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                // From the keyboard the menu opens just below the label, not at the mouse
                // position.
                popUpLessonMenu(lessonMenuLabel->mapToGlobal(QPoint(0, lessonMenuLabel->height())));
                return true;
            }
        }
        if (type == QEvent::Resize)
            m_hint->hide();
    } else if (watched == m_japaneseLabel || watched == m_chineseLabel || watched == m_sentenceArea) {
        if (type == QEvent::MouseButtonDblClick) {
            openFullScreen();
            return true;
        }
    } else if (watched == m_sentenceList->viewport()) {
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (m_cycle.isPlaying())
                return true; // the cycle owns the row while it runs
            m_rowAtPress = m_cursor->currentRow();
        }
    } else if (watched == m_sentenceList && type == QEvent::KeyPress && m_cycle.isPlaying()) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
            return true;
        default:
            break;
        }
    }
    return WorkFrame::eventFilter(watched, event);
}

} // namespace hoshi::reading
