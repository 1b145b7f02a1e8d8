/*
 * Runs a small always-on-top strip that steps through a lesson's words. Single-shot timers chain
 * the steps: load the list, show and play the word, show its meaning a second later, and after
 * each clip ends and a configured pause ask the AutoPlayCycle whether to read again, move on or
 * wrap. Row changes of the WordMiniTable cursor restart this chain. Showing the strip takes
 * auto-play and hides the main window; closing stops the cycle, gives auto-play back and shows the
 * main window again. A popup menu, a hint balloon and a grip for moving the window complete it.
 */
#include "reading/MiniForm.h"

#include "app/Globals.h"
#include "app/MainForm.h"
#include "app/PauseInterval.h"
#include "app/Rounding.h"
#include "app/Settings.h"
#include "app/Shell.h"
#include "app/StoredLesson.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"
#include "content/CourseSchema.h"
#include "content/TableCursor.h"
#include "reading/MiniWordList.h"
#include "reading/SettingKeys.h"
#include "widgets/BalloonHint.h"
#include "words/WordFrameArt.h"
#include "words/drill/WordList.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace hoshi::reading {

MiniForm::MiniForm(Shell &shell)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_shell(shell)
{
    setObjectName(QStringLiteral("MiniForm"));
    setWindowTitle(QStringLiteral("迷你单词"));
    setAccessibleName(windowTitle());
    setAccessibleDescription(QStringLiteral("点击、按空格键或菜单键打开菜单"));
    // Closing the strip shows the main window again; it never ends the program.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::StrongFocus);

    buildStrip();
    buildMenu();
    m_hint = new BalloonHint(this);

    // Intervals: load 0 ms (next event-loop pass), word 1 ms, meaning 1000 ms, hint 2000 ms; the
    // next-step interval is replaced from the pause setting on each clip end.
    m_loadTimer = makeTimer("Timer1", 0);
    m_wordTimer = makeTimer("Timer2", 1);
    m_meaningTimer = makeTimer("Timer3", 1000);
    m_nextStepTimer = makeTimer("Timer4", 1000);
    m_hintTimer = makeTimer("Timer_Hint", 2000);
    connect(m_loadTimer, &QTimer::timeout, this, &MiniForm::loadWords);
    connect(m_wordTimer, &QTimer::timeout, this, &MiniForm::showAndPlayWord);
    connect(m_meaningTimer, &QTimer::timeout, this, &MiniForm::showMeaning);
    connect(m_nextStepTimer, &QTimer::timeout, this, &MiniForm::nextStep);
    connect(m_hintTimer, &QTimer::timeout, this, &MiniForm::showHint);

    m_wordMini = new TableCursor(dbname::Memory, WordMiniTable, this);
    // Every row change, including the first row after open, runs onRowChanged.
    connect(m_wordMini, &TableCursor::afterScroll, this, &MiniForm::onRowChanged);

    // While the strip shows, leaving the program keeps it above the other windows.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state != Qt::ApplicationActive && isVisible())
            raise();
    });
}

MiniForm::~MiniForm()
{
    // Stops auto-play only while this strip still owns it, so a cycle another view took over keeps
    // running.
    if (isVisible() && m_shell.autoPlay().owns(this))
        m_shell.autoPlay().stop();
}

QTimer *MiniForm::makeTimer(const char *name, int interval)
{
    auto *timer = new QTimer(this);
    timer->setObjectName(QString::fromLatin1(name));
    timer->setSingleShot(true);
    timer->setInterval(interval);
    // The meaning and the pause are timed to the second; a coarse timer may fire 5 % early.
    timer->setTimerType(Qt::PreciseTimer);
    return timer;
}

void MiniForm::buildStrip()
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_strip = new QFrame(this);
    m_strip->setObjectName(QStringLiteral("MinisPanel"));
    m_strip->setFrameShape(QFrame::Box);
    // adjustSize in showStrip starts from this minimum size.
    m_strip->setMinimumSize(588, 68);
    m_strip->setAutoFillBackground(true);
    m_strip->setCursor(Qt::PointingHandCursor);
    outer->addWidget(m_strip);

    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(1, 0, 6, 0);
    row->setSpacing(6);
    m_grip = new QLabel(QStringLiteral("+"), m_strip);
    m_grip->setObjectName(QStringLiteral("sPanel2"));
    m_grip->setFixedWidth(13);
    m_grip->setAlignment(Qt::AlignCenter);
    m_grip->setFrameShape(QFrame::Panel);
    m_grip->setFrameShadow(QFrame::Raised);
    m_grip->setCursor(Qt::SizeAllCursor);
    m_grip->setFocusPolicy(Qt::StrongFocus);
    m_grip->setAccessibleName(QStringLiteral("移动窗口"));
    m_grip->setAccessibleDescription(QStringLiteral("按住鼠标拖动，或用方向键移动小窗口"));
    m_grip->setToolTip(m_grip->accessibleDescription());
    // The form filters the grip's mouse and key events in eventFilter to drag or nudge the window.
    m_grip->installEventFilter(this);
    row->addWidget(m_grip);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(0);
    m_wordLabel = new QLabel(m_strip);
    m_wordLabel->setObjectName(QStringLiteral("LearnDisp_Label"));
    m_wordLabel->setFont(japaneseFont(16));
    m_meaningLabel = new QLabel(m_strip);
    m_meaningLabel->setObjectName(QStringLiteral("ChineseDisp_Label"));
    m_meaningLabel->setFont(chineseFont(16));
    for (QLabel *label : {m_wordLabel, m_meaningLabel}) {
        label->setTextFormat(Qt::PlainText);
        // Keeps one text line of height per label, so the strip does not collapse while both
        // labels are empty.
        label->setMinimumHeight(label->fontMetrics().height());
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    clearLabels();
}

// ---- Showing and closing -----------------------------------------------------------------

void MiniForm::showStrip()
{
    // adjustSize runs first so width() is final before centring: a 1920-wide area and a 590-wide
    // strip give x = left + 665, at the top of the available area.
    adjustSize();
    const QScreen *screen =
        m_shell.mainWindow() ? m_shell.mainWindow()->screen() : QGuiApplication::primaryScreen();
    // Falls back to a 1024x768 area when there is no screen.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    move(area.left() + roundHalfEven((area.width() - width()) / 2.0), area.top());
    show();
    raise();
    activateWindow();
    if (MainForm *main = m_shell.mainWindow())
        main->hide();
}

void MiniForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only shows requested by the program restart the cycle; shows coming from the window system
    // are skipped.
    if (event->spontaneous())
        return;
    // Order: take auto-play for this strip, settle the lesson, rebuild the lesson menu, start
    // playing, then load the words on the next event-loop pass through the 0 ms timer.
    m_shell.autoPlay().take(this);
    m_lessonName = openingLesson(
        cfg::WordMini::Lesson.read(), content::Catalogue::Words,
        [](const QString &lesson) { cfg::WordMini::Lesson.write(lesson); }, this);
    rebuildLessonMenu();
    m_shell.autoPlay().start();
    m_loadTimer->start();
    // The hint is only scheduled while the global hint count is below 3.
    if (g::hintShowCount < 3)
        m_hintTimer->start();
}

void MiniForm::closeEvent(QCloseEvent *event)
{
    m_hint->hide();
    m_hintTimer->stop();
    // Stops the cycle before auto-play is given back and the main window reappears.
    onStop();
    removeLessonMenu();
    // The view of the main window owns auto-play again, so its cycle follows the end of its
    // clips again (unless another view took auto-play meanwhile).
    m_shell.autoPlay().giveBack(this);
    if (MainForm *main = m_shell.mainWindow())
        main->show();
    event->accept();
}

// ---- The cycle ---------------------------------------------------------------------------

void MiniForm::readOptions()
{
    // Options are read again on every load, so changes made in between apply at the next load.
    m_lessonName = cfg::WordMini::Lesson.read();
    m_randomOrder = cfg::WordMini::RandomOrder.read();
    m_cycle.start(cfg::WordMini::SpeakTimes.read());
    m_tempo = cfg::System::Tempo.read();
    m_mute = cfg::System::Mute.read();
}

void MiniForm::loadWords()
{
    m_loadTimer->stop();
    readOptions();
    clearLabels();
    // Closed before loadWordMini refills the table and reopened after it, so the cursor sees the
    // new rows.
    m_wordMini->close();
    loadWordMini(ContentDatabases::instance().database(dbname::Memory), m_lessonName, m_randomOrder);
    m_wordMini->open(); // on the first word, which starts the cycle
}

void MiniForm::onRowChanged()
{
    clearLabels();
    // While nothing plays, a row change only clears the labels.
    if (m_shell.autoPlay().isPlaying())
        m_wordTimer->start();
}

bool MiniForm::hasWord() const
{
    // Every timer step checks this, because a timer can fire after the table was closed or
    // emptied.
    return m_wordMini->isOpen() && !m_wordMini->isEmpty();
}

void MiniForm::showAndPlayWord()
{
    m_wordTimer->stop();
    // A timer may fire after the strip was hidden; nothing is shown or played then.
    if (!isVisible() || !hasWord())
        return;
    setLabelText(m_wordLabel, words::wordText(*m_wordMini));
    playCurrentWord();
    // The meaning appears 1000 ms after the word starts playing, whatever the clip's length.
    m_meaningTimer->start();
}

void MiniForm::showMeaning()
{
    m_meaningTimer->stop();
    if (!isVisible() || !hasWord())
        return;
    setLabelText(m_meaningLabel, words::meaningText(*m_wordMini));
}

void MiniForm::autoPlayClipDone()
{
    // Clip ends that reach this strip while it does not own auto-play, or while nothing plays, do
    // not advance its cycle.
    if (!m_shell.autoPlay().owns(this) || !m_shell.autoPlay().isPlaying())
        return;
    m_cycle.readingEnded();
    // The pause after each clip comes from the JGTime setting through pauseIntervalMs.
    m_nextStepTimer->setInterval(pauseIntervalMs(cfg::WordMini::JGTime.read()));
    m_nextStepTimer->start();
}

void MiniForm::nextStep()
{
    m_nextStepTimer->stop();
    if (!isVisible() || !m_shell.autoPlay().isPlaying() || !hasWord())
        return;
    // recNo is 1-based: at 10 of 10 atLast is true and the cycle may choose FirstRow to wrap.
    const bool atLast = m_wordMini->recNo() >= m_wordMini->rowCount();
    // SpeakTimes is read afresh at each pause rather than taken from readOptions.
    switch (m_cycle.afterPause(atLast, true, cfg::WordMini::SpeakTimes.read())) {
    case AutoPlayCycle::Step::ReadAgain:
        // Replays without clearing the labels; the clip's end comes back to autoPlayClipDone for
        // the next pause.
        playCurrentWord();
        return;
    case AutoPlayCycle::Step::NextRow:
        // NextRow and FirstRow only move the cursor; onRowChanged, connected to its afterScroll,
        // then clears the labels and starts the word timer.
        m_wordMini->moveTo(m_wordMini->recNo() + 1);
        return;
    case AutoPlayCycle::Step::FirstRow:
        m_wordMini->moveTo(1);
        return;
    // Nothing is re-armed here, so the chain rests until something starts it again.
    case AutoPlayCycle::Step::Idle:
    case AutoPlayCycle::Step::Stop:
        return;
    }
}

void MiniForm::playCurrentWord()
{
    // Tempo and mute are the values captured by readOptions at the last load.
    m_shell.audio().playClip(m_wordMini->text(schema::WordTemp::SoundCode), m_tempo, m_mute);
}

void MiniForm::clearLabels()
{
    setLabelText(m_wordLabel, {});
    setLabelText(m_meaningLabel, {});
}

void MiniForm::setLabelText(QLabel *label, const QString &text)
{
    label->setText(text);
    // Screen readers read the word and its meaning as they change.
    label->setAccessibleName(text);
}

// ---- Hint, keyboard and moving -----------------------------------------------------------

void MiniForm::showHint()
{
    m_hintTimer->stop();
    if (!isVisible())
        return;
    const QPoint anchor = m_strip->mapToGlobal(
        QPoint(roundHalfEven(m_strip->width() / 7.0 * 5), roundHalfEven(m_strip->height() / 3.0)));
    m_hint->showHint(anchor, QStringLiteral("提示："), QStringLiteral("点击这里，有选择菜单！"), 5000);
}

void MiniForm::mouseReleaseEvent(QMouseEvent *event)
{
    // A release of either button opens the menu; left releases on the grip are consumed by
    // eventFilter, where they end a drag.
    if (event->button() == Qt::LeftButton || event->button() == Qt::RightButton) {
        popupMenu(event->globalPosition().toPoint());
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void MiniForm::keyPressEvent(QKeyEvent *event)
{
    // Shift+F10 counts only with Shift alone; Space and Enter also open the menu, which is centred
    // on the strip.
    const bool menuKey = event->key() == Qt::Key_Menu
                         || (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)
                         || event->key() == Qt::Key_Space || event->key() == Qt::Key_Return
                         || event->key() == Qt::Key_Enter;
    if (menuKey) {
        popupMenu(m_strip->mapToGlobal(QPoint(m_strip->width() / 2, m_strip->height() / 2)));
        return;
    }
    QWidget::keyPressEvent(event);
}

bool MiniForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only the grip is filtered; other watched objects go to the base implementation.
    if (watched != m_grip)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        if (e->button() != Qt::LeftButton)
            return false;
        startMove(e->globalPosition().toPoint());
        // Returning true consumes the press, so the grip's press never reaches the strip.
        return true;
    }
    case QEvent::MouseMove:
        if (!m_dragging)
            return false;
        // Keeps the grab point under the cursor: window position = cursor position - offset.
        move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragOffset);
        return true;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false; // the right button still opens the menu
        m_dragging = false;
        return true;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Arrow keys on the focused grip move the window by 10 px; other keys return false and
        // pass on.
        const QPoint step = key == Qt::Key_Left    ? QPoint(-10, 0)
                            : key == Qt::Key_Right ? QPoint(10, 0)
                            : key == Qt::Key_Up    ? QPoint(0, -10)
                            : key == Qt::Key_Down  ? QPoint(0, 10)
                                                   : QPoint();
        if (step.isNull())
            return false;
        move(pos() + step);
        return true;
    }
    default:
        return false;
    }
}

void MiniForm::startMove(const QPoint &globalPos)
{
    // Hides the hint so it is not left behind at the old position.
    m_hint->hide();
    // The window system moves the window where it can; elsewhere the grip drags it.
    if (windowHandle() && windowHandle()->startSystemMove())
        return;
    m_dragging = true;
    // Offset from the window's top-left corner to the grab point: a grab at (500, 30) with the
    // window at (400, 0) gives (100, 30).
    m_dragOffset = globalPos - pos();
}

} // namespace hoshi::reading
