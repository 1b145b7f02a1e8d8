// The first-memorisation frame: construction, modes, the load step, the options row, the
// lesson choice, the first-use hint and the release step.
#include "words/WordFrame01.h"
#include "words/BrowsePage.h"
#include "words/FirstMemoSettings.h"
#include "words/FollowReadPage.h"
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
#include "audio/AudioService.h"
#include "audio/SoundRecorder.h"
#include "content/ContentDatabases.h"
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

// Passed to modeOnOpening, loadWords and saveOnClose to select this frame's stored state.
constexpr auto Kind = WordFrameKind::FirstMemorisation;
// Buttons, captions and pages are all indexed by int(mode) - 1, so each mode's value must lie in
// 1..4 in this order.
constexpr StudyMode Modes[] = {StudyMode::Browse, StudyMode::FollowRead, StudyMode::WordByWord,
                               StudyMode::Spelling};
const QString HintTitle = QStringLiteral("提示：");
const QString HintText = QStringLiteral("点击这里，选择学习课程！");

// Clears a guard when a handler ends, also when an error ends it early.
struct GuardReset
{
    bool &flag;
    ~GuardReset() { flag = false; }
};

} // namespace

// The word table works on the Memory database and is owned by the frame as its parent.
WordFrame01::WordFrame01(Shell &shell, QWidget *parent)
    : WorkFrame(QStringLiteral("WordFrame01"), shell, parent),
      m_wordTable(new TableCursor(dbname::Memory, WordTempTable, this))
{
    setFont(chineseFont(10));
    m_loadTimer = named(new QTimer(this), "Timer1");
    m_loadTimer->setSingleShot(true);
    // A mode or option change loads only after 200 ms. reload restarts the timer, so several
    // changes within that time give one load.
    m_loadTimer->setInterval(200);
    m_hintTimer = named(new QTimer(this), "Timer_Hint");
    m_hintTimer->setSingleShot(true);
    // pointAtLessonChoice changes this interval, and the new value stays for later starts.
    m_hintTimer->setInterval(2000);

    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    buildOptions();
    root->addWidget(m_optionsPanel);
    buildModeButtons();
    auto *modes = new QHBoxLayout;
    modes->setSpacing(10);
    for (QToolButton *b : m_modeButtons)
        modes->addWidget(b, 1);
    root->addLayout(modes);

    m_pages = named(new QStackedWidget(this), "sPageControl1");
    // Each page gets the frame as its FirstMemoHost.
    m_browsePage = new BrowsePage(*this, m_pages);
    m_followReadPage = new FollowReadPage(*this, m_pages);
    m_wordByWordPage = new WordByWordPage(*this, m_pages);
    m_spellingPage = new SpellingPage(*this, m_pages);
    // In the order of the modes.
    for (QWidget *page :
         std::initializer_list<QWidget *>{m_browsePage, m_followReadPage, m_wordByWordPage, m_spellingPage})
        m_pages->addWidget(page);
    root->addWidget(m_pages, 1);

    m_hint = new BalloonHint(this);
    m_hint->setObjectName(QStringLiteral("CnHintWindow1"));

    // Runs on every move of the word table. Browse and follow-read always refresh. The drill pages
    // skip moves made during a load (m_initialising), since onLoadDue shows their first word
    // itself.
    connect(m_wordTable, &TableCursor::afterScroll, this, [this] {
        switch (m_mode) {
        case StudyMode::Browse:
            m_browsePage->showWord();
            break;
        case StudyMode::FollowRead:
            m_followReadPage->showWord();
            break;
        case StudyMode::WordByWord:
            // The drill pages show the first word of a load themselves, once it is complete.
            if (!m_initialising)
                m_wordByWordPage->showWord();
            break;
        case StudyMode::Spelling:
            if (!m_initialising)
                m_spellingPage->showWord();
            break;
        }
    });
    connect(m_loadTimer, &QTimer::timeout, this, &WordFrame01::onLoadDue);
    connect(m_hintTimer, &QTimer::timeout, this, &WordFrame01::onHintDue);
}

WordFrame01::~WordFrame01() = default;

void WordFrame01::buildOptions()
{
    auto *p = named(panel(this), "sPanel1");
    m_optionsPanel = p;
    auto *rows = new QVBoxLayout(p);
    rows->setContentsMargins(10, 6, 5, 6);
    rows->setSpacing(6);

    m_speakTimesBox = named(new QSpinBox(p), "sSpinEdit1");
    // The pause box holds 1 to 9 seconds; the speak-times box holds 1 to 99 repeats.
    m_speakTimesBox->setRange(1, 99);
    m_speakTimesBox->setMinimumWidth(60);
    m_speakTimesBox->setAccessibleName(QStringLiteral("发音次数"));
    m_pauseBox = named(new QSpinBox(p), "sSpinEdit2");
    m_pauseBox->setRange(1, 9);
    m_pauseBox->setMinimumWidth(60);
    m_pauseBox->setAccessibleName(QStringLiteral("间隔时间"));
    m_tempoSlider = named(new QSlider(Qt::Horizontal, p), "sTrackBar1");
    // The value, from -50 to 50, is stored by writeTempo and passed to playClip as the tempo.
    m_tempoSlider->setRange(-50, 50);
    m_tempoSlider->setPageStep(5);
    m_tempoSlider->setSingleStep(1);
    m_tempoSlider->setTickInterval(5);
    m_tempoSlider->setTickPosition(QSlider::TicksBelow);
    m_tempoSlider->setFixedWidth(180);
    m_tempoSlider->setAccessibleName(QStringLiteral("朗读速度"));
    m_muteBox = named(new QCheckBox(QStringLiteral("关闭声音"), p), "sCheckBox2");
    m_randomBox = named(new QCheckBox(QStringLiteral("随机顺序"), p), "sCheckBox1");

    m_lessonLabel = named(new QLabel(p), "SelLessonLabel");
    // The label is also exposed through SelLessonLabel.
    SelLessonLabel = m_lessonLabel;
    m_lessonLabel->setFont(chineseFont(11, true));
    m_lessonLabel->setCursor(Qt::PointingHandCursor);
    // StrongFocus lets the keyboard reach the label. eventFilter treats Return, Enter and Space on
    // it as a click.
    m_lessonLabel->setFocusPolicy(Qt::StrongFocus);
    m_lessonLabel->setToolTip(HintText);
    m_lessonLabel->setStyleSheet(
        QStringLiteral("QLabel { color: palette(highlight); text-decoration: underline; }"));
    m_lessonLabel->installEventFilter(this);
    m_partBox = named(new QComboBox(p), "sComboBox1");
    m_partBox->setMinimumWidth(110);
    m_partBox->setAccessibleName(QStringLiteral("学习内容"));

    auto *speakCaption = caption(QStringLiteral("发音次数:"), p);
    speakCaption->setBuddy(m_speakTimesBox);
    auto *pauseCaption = caption(QStringLiteral("间隔时间:"), p);
    pauseCaption->setBuddy(m_pauseBox);
    auto *tempoCaption = caption(QStringLiteral("朗读速度"), p);
    tempoCaption->setBuddy(m_tempoSlider);
    auto *lessonCaption = caption(QStringLiteral("学习课程:"), p);
    auto *partCaption = caption(QStringLiteral("学习内容:"), p);
    partCaption->setBuddy(m_partBox);

    // Two rows: what auto-play reads and how, then what is studied. The right end of the
    // first row stays free for the first-use hint beside the lesson's name.
    auto *reading = new QHBoxLayout;
    reading->setSpacing(8);
    for (QWidget *w : std::initializer_list<QWidget *>{speakCaption, m_speakTimesBox, pauseCaption,
                                                       m_pauseBox, tempoCaption, m_tempoSlider})
        reading->addWidget(w);
    reading->addStretch(1);
    auto *studied = new QHBoxLayout;
    studied->setSpacing(8);
    for (QWidget *w :
         std::initializer_list<QWidget *>{partCaption, m_partBox, m_muteBox, m_randomBox, lessonCaption})
        studied->addWidget(w);
    // The lesson label runs to the panel's right edge (5 px margin).
    studied->addWidget(m_lessonLabel, 1);
    rows->addLayout(reading);
    rows->addLayout(studied);
    // When the panel is resized, eventFilter hides the hint, whose position was measured against
    // the panel.
    p->installEventFilter(this);

    // Writes are skipped while m_initialising, so setting stored values in InitializationFrame
    // does not write them back. The box's text is stored.
    connect(m_speakTimesBox, &QSpinBox::valueChanged, this, [this] {
        if (!m_initialising)
            firstmemo::writeSpeakTimes(m_speakTimesBox->text());
    });
    connect(m_pauseBox, &QSpinBox::valueChanged, this, [this] {
        if (!m_initialising)
            firstmemo::writePauseSeconds(m_pauseBox->text());
    });
    // The order is fixed when the list loads (request.randomOrder), so a toggle reloads.
    connect(m_randomBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_initialising)
            return;
        firstmemo::writeRandomOrder(on);
        reload();
    });
    connect(m_muteBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_initialising)
            return;
        // m_mute keeps the learner's own mute setting, which browse mode shows again after other
        // modes show the box unchecked.
        m_mute = on;
        firstmemo::writeMute(on);
    });
    connect(m_tempoSlider, &QSlider::valueChanged, this, [this](int percent) {
        if (!m_initialising)
            firstmemo::writeTempo(percent);
    });
    // A new part reloads. fillParts blocks this signal, so filling the box does not.
    connect(m_partBox, &QComboBox::currentIndexChanged, this, &WordFrame01::reload);
}

void WordFrame01::buildModeButtons()
{
    const QString captions[] = {QStringLiteral("浏览记忆"), QStringLiteral("跟读记忆"),
                                QStringLiteral("逐词记忆"), QStringLiteral("拼写记忆")};
    for (StudyMode mode : Modes) {
        const int n = int(mode);
        auto *b = new QToolButton(this);
        // The object names sSpeedButton1 to sSpeedButton4 come from the mode values.
        b->setObjectName(QStringLiteral("sSpeedButton%1").arg(n));
        b->setText(captions[n - 1]);
        b->setFont(chineseFont(13, true));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(36, 36));
        b->setMinimumHeight(52);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::StrongFocus);
        connect(b, &QToolButton::clicked, this, [this, mode] { onModeClicked(mode); });
        m_modeButtons[n - 1] = b;
    }
    // Before any mode is chosen, every button shows image 0.
    setModeImages(StudyMode::Browse, false);
}

QToolButton *WordFrame01::modeButton(StudyMode mode) const
{
    return m_modeButtons[int(mode) - 1];
}

// Image 1 for the current mode, 2 for a mode marked learnt, 0 for the others; before any mode
// is current every button shows image 0.
void WordFrame01::setModeImages(StudyMode current, bool anyCurrent)
{
    for (StudyMode mode : Modes) {
        int image = 0;
        if (anyCurrent && mode == current)
            image = 1;
        else if (anyCurrent && firstmemo::modeLearnt(mode))
            image = 2;
        QToolButton *b = modeButton(mode);
        b->setIcon(modePicture(int(mode), image));
        // The image index is also kept as a property on the button.
        b->setProperty("imageIndex", image);
        b->setAccessibleDescription(image == 1   ? QStringLiteral("当前")
                                    : image == 2 ? QStringLiteral("已学完")
                                                 : QString());
    }
}

void WordFrame01::InitializationFrame()
{
    // Held true so that the option handlers do not store the values set below, and the drill pages
    // do not show words.
    m_initialising = true;
    m_followReadPage->fillInputDevices();
    m_followReadPage->colourSpectrum();
    // Frees any sound recorded before.
    audio().recorder().RecordedSoundFreeMemory();

    m_mute = firstmemo::mute();
    Lesson = firstmemo::lesson();
    m_speakTimesBox->setValue(firstmemo::speakTimes());
    m_pauseBox->setValue(firstmemo::pauseSeconds());
    m_randomBox->setChecked(firstmemo::randomOrder());
    m_muteBox->setChecked(m_mute);
    m_tempoSlider->setValue(firstmemo::tempo());
    showLesson();
    fillParts();

    const OpeningMode opening = modeOnOpening(Kind);
    if (opening.showCompletion) {
        // The current mode is set to Browse before the click. onModeClicked then turns off a
        // running browse auto-play.
        g::CurrentStudyMode = int(StudyMode::Browse);
        modeButton(StudyMode::Browse)->click();
        // Overrides the images set by the click: every mode shows as learnt.
        for (StudyMode mode : Modes) {
            modeButton(mode)->setIcon(modePicture(int(mode), 2));
            modeButton(mode)->setProperty("imageIndex", 2);
        }
        const QString main = g::MainForm ? g::MainForm->windowTitle() : QString();
        showMessage(main + QStringLiteral("提示"),
                    Lesson + QStringLiteral(" 在智能记忆中已学习完！可选择新内容进行学习。"),
                    QMessageBox::Warning, QMessageBox::Ok, this);
    } else if (opening.mode >= 1 && opening.mode <= 4) {
        modeButton(StudyMode(opening.mode))->click();
    }

    // The clicks above only started the load timer. The load runs later under its own guard in
    // onLoadDue.
    m_initialising = false;
    // The main window's own first-use balloons: this frame's hint waits until they are gone.
    for (BalloonHint *other : window()->findChildren<BalloonHint *>())
        if (other != m_hint)
            other->installEventFilter(this);
    // The lesson hint is offered only while it has been shown fewer than 3 times.
    if (g::HintShowCount < 3)
        m_hintTimer->start();
}

void WordFrame01::showLesson()
{
    m_lessonLabel->setText(Lesson);
    m_lessonLabel->setAccessibleName(QStringLiteral("学习课程：") + Lesson);
}

void WordFrame01::fillParts()
{
    // The blocker keeps clearing and filling from reloading. Index 0 selects the first part.
    const QSignalBlocker block(m_partBox);
    m_partBox->clear();
    m_partBox->addItems(lessonPartItems(Lesson));
    m_partBox->setCurrentIndex(0);
}

void WordFrame01::enterMode(StudyMode mode)
{
    // Goes through the button's click, so the same path runs as for the learner.
    modeButton(mode)->click();
}

void WordFrame01::onModeClicked(StudyMode mode)
{
    if (g::CurrentStudyMode == int(StudyMode::Browse) && g::AutoPlaying)
        g::AutoPlaying = false;
    // Stops the word clip so its sound does not run into the new mode.
    audio().stopAndClose(AudioService::Channel::Clip);
    // A running cycle leaves the browse controls as they were: put them back to stopped.
    m_browsePage->resetPlayback();
    m_browsePage->clearTexts();
    m_followReadPage->clearTexts();
    // Resetting the drill pages also stops their timers.
    m_wordByWordPage->reset();
    m_spellingPage->reset();

    m_mode = mode;
    // Modes are 1-based; pages are 0-based.
    m_pages->setCurrentIndex(int(mode) - 1);
    g::CurrentStudyMode = int(mode);
    setModeImages(mode);

    // Showing 1 in the spin boxes and an unchecked mute box in follow-read and word-by-word
    // does not store them: the learner's browse settings stay as they are.
    const auto showOptions = [this](int speakTimes, int pauseSeconds, bool mute, bool enabled) {
        // The blockers keep these shown values from being stored.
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
        // Browse alone records that it was entered, and browse alone connects the grid.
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
    // Spelling does not call showOptions: the boxes stay as the previous mode left them.
    case StudyMode::Spelling:
        m_browsePage->connectGrid(false);
        m_spellingPage->enter();
        break;
    }
    // Every mode change loads the new mode's words 200 ms later.
    m_loadTimer->setInterval(200);
    m_loadTimer->start();
}

void WordFrame01::reload()
{
    // Restarts a pending load rather than adding another.
    m_loadTimer->start();
}

void WordFrame01::onLoadDue()
{
    m_loadTimer->stop();
    // A reload ends a drill at once: a pending result or countdown must not act on the new list.
    m_wordByWordPage->stopDrill();
    m_spellingPage->stopDrill();
    // Keeps the option and scroll handlers quiet during the load. The guard clears the flag on
    // every way out of this method.
    m_initialising = true;
    const GuardReset guard{m_initialising};
    LoadRequest request;
    request.lesson = Lesson;
    request.partIndex = m_partBox->currentIndex();
    request.partText = m_partBox->currentText();
    request.randomOrder = m_randomBox->isChecked();

    // loadWords fills the table for the current mode. RecCount is the number of words loaded,
    // which the pages use as "total".
    const LoadOutcome outcome = loadWords(Kind, int(m_mode), *m_wordTable, request, this);
    m_loadedCount = outcome.RecCount;
    // Only a restored follow-read list jumps back to its stored position, and only for positions
    // from 1 up.
    if (outcome.restored && m_mode == StudyMode::FollowRead && outcome.RecordWZ >= 1)
        m_wordTable->moveTo(outcome.RecordWZ);
    // Each page shows the load's first word itself. The drill pages pass on whether the list was
    // restored.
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

void WordFrame01::selectLesson(const QString &lesson, const QString &parentCaption)
{
    Q_UNUSED(parentCaption)
    Lesson = lesson;
    showLesson();
    firstmemo::writeLesson(Lesson);
    // The parts are refilled without reloading. The browse click that follows starts the load of
    // the new lesson.
    fillParts();
    modeButton(StudyMode::Browse)->click();
}

void WordFrame01::playCurrentWord()
{
    // With no table or no rows, no sound plays.
    if (!m_wordTable->isOpen() || m_wordTable->isEmpty())
        return;
    // Mute follows the box as shown. In follow-read and word-by-word, where the box shows
    // unchecked, clips play even when browse is muted.
    audio().playClip(m_wordTable->text(QStringLiteral("SoundCode")), m_tempoSlider->value(),
                     m_muteBox->isChecked());
}

void WordFrame01::autoPlayRunning(bool running)
{
    // The options are locked while auto-play runs.
    m_optionsPanel->setEnabled(!running);
}

void WordFrame01::autoPlayClipDone()
{
    // A finished clip is passed on only in browse mode, while auto-playing, and while this frame
    // is the current one.
    if (g::CurrentStudyMode != int(StudyMode::Browse) || !g::AutoPlaying || g::CurrentFrame != this)
        return;
    m_browsePage->clipDone();
}

void WordFrame01::onLessonLabelClicked()
{
    m_hint->hide();
    // Without a lesson menu the click does nothing beyond hiding the hint.
    if (!shell().lessonMenu())
        return;
    QPoint at = QCursor::pos();
    // A mouse click opens the menu at the cursor. A key press, with the cursor elsewhere, opens it
    // under the label's bottom-left corner.
    if (!m_lessonLabel->rect().contains(m_lessonLabel->mapFromGlobal(at)))
        at = m_lessonLabel->mapToGlobal(m_lessonLabel->rect().bottomLeft());
    shell().lessonMenu()->popup(at);
}

void WordFrame01::pointAtLessonChoice(int delayMs)
{
    // The new interval stays for later starts of the hint timer.
    m_hintTimer->setInterval(delayMs);
    m_hintTimer->start();
}

bool WordFrame01::otherHintShowing() const
{
    // Looks through the whole window's balloons, not only this frame's.
    for (const BalloonHint *other : window()->findChildren<BalloonHint *>())
        if (other != m_hint && other->isVisible())
            return true;
    return false;
}

void WordFrame01::onHintDue()
{
    m_hintTimer->stop();
    // Another balloon is up. eventFilter sees it hide and retries 300 ms later.
    if (otherHintShowing()) {
        m_hintWaiting = true;
        return;
    }
    m_hintWaiting = false;
    // One line of text, beside the lesson's name: over the label's own free room and the free
    // end of the row above, inside the options panel, covering no other control.
    m_hint->setMinimumWidth(m_hint->fontMetrics().horizontalAdvance(HintText) + 32);
    m_hint->showHint(QPoint(), HintTitle, HintText, 5000);
    // The hint is shown before it is moved, because its height is needed for y. Its left edge sits
    // 8 px past the end of the lesson's text.
    const int textEnd = m_lessonLabel->contentsRect().left()
                        + QFontMetrics(m_lessonLabel->font()).horizontalAdvance(m_lessonLabel->text()) + 8;
    const QRect options(m_optionsPanel->mapToGlobal(QPoint(0, 0)), m_optionsPanel->size());
    const int x = m_lessonLabel->mapToGlobal(QPoint(textEnd, 0)).x();
    // Centred on the options panel but never above its top plus 2 px. Example: panel top 100,
    // centre 140, hint height 60 gives max(102, 110) = 110.
    const int y = qMax(options.top() + 2, options.center().y() - m_hint->height() / 2);
    m_hint->move(x, y);
}

void WordFrame01::skinChanged()
{
    // Recolours follow-read's spectrum for the new skin.
    m_followReadPage->colourSpectrum();
}

bool WordFrame01::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == m_lessonLabel) {
        // A button release counts as a click, and returning true consumes it.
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
        if (type == QEvent::Resize)
            m_hint->hide();
    } else if (qobject_cast<BalloonHint *>(watched)) {
        // Another balloon shows: this hint gives way and comes once that one is gone.
        if (type == QEvent::Show && m_hint->isVisible()) {
            m_hint->hide();
            m_hintWaiting = true;
        } else if (type == QEvent::Hide && m_hintWaiting) {
            // The hint comes back 300 ms after the other balloon hides, and onHintDue checks again
            // for other balloons.
            pointAtLessonChoice(300);
        }
    }
    // Every event still goes on to WorkFrame's filter.
    return WorkFrame::eventFilter(watched, event);
}

void WordFrame01::releaseStep()
{
    // Playback, drill timers and the recorder stop before the save, so no pending handler acts on
    // the table after it closes.
    m_hint->hide();
    m_browsePage->resetPlayback();
    m_wordByWordPage->stopDrill();
    m_spellingPage->stopDrill();
    m_followReadPage->stopRecorder();
    // While a load is pending (before the first one, or right after a mode change) the table
    // does not hold the shown mode's words: nothing is saved and the keys stay as they were.
    if (m_wordTable->isOpen() && !m_loadTimer->isActive())
        saveOnClose(Kind, int(m_mode), *m_wordTable);
    // The table is closed whether or not it was saved.
    m_wordTable->close();
}

} // namespace hoshi::words
