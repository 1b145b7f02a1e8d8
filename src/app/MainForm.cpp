#include "app/MainForm.h"
#include "app/ErrorText.h"

#include "app/AboutForm.h"
#include "app/Clock.h"
#include "app/Desktop.h"
#include "app/Globals.h"
#include "app/HelpViewer.h"
#include "app/MessageBox.h"
#include "app/MissingClipNotice.h"
#include "app/Rounding.h"
#include "app/Settings.h"
#include "app/SetupForm.h"
#include "app/Shell.h"
#include "app/SideBar.h"
#include "app/Skin.h"
#include "app/Strings.h"
#include "app/WorkFrame.h"
#include "audio/AudioService.h"
#include "content/ContentDatabases.h"
#include "content/CourseData.h"
#include "content/ProgramFolder.h"
#include "widgets/BalloonHint.h"
#include "widgets/LessonLabel.h"
#include "widgets/MenuAccess.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace hoshi {

MainForm::MainForm(Shell &shell, QWidget *parent) : QMainWindow(parent), m_shell(shell)
{
    setObjectName(QStringLiteral("MainForm"));
    g::mainForm = this;

    // 1. The content databases.
    ContentDatabases::instance().configure();
    // 2. Caption.
    setWindowTitle(MainCaption);

    auto *central = new QWidget(this);
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_workArea = new QWidget(central);
    m_workArea->setObjectName(QStringLiteral("WorkAreaPan"));
    m_workArea->installEventFilter(this);
    row->addWidget(m_workArea, 1);
    m_sideBar = new SideBar(m_shell, central);
    row->addWidget(m_sideBar);
    setCentralWidget(central);
    buildStartPage();
    buildStatusBar();

    homeHint = new BalloonHint(this);
    m_lessonMenu = new QMenu(this);
    m_lessonMenu->setObjectName(QStringLiteral("PopupMenu_Lesson"));
    m_lessonMenu->setSeparatorsCollapsible(false);
    makeMenuAccessible(m_lessonMenu, QStringLiteral("选择课程"));

    connect(m_sideBar, &SideBar::headerClicked, this, [this](int) {
        pendingStartTool.clear();
        m_dueReviewPending = false;
    });
    connect(m_sideBar, &SideBar::groupOpened, this, &MainForm::groupOpened);
    connect(m_sideBar, &SideBar::buttonClicked, this, &MainForm::barButtonClicked);
    connect(&m_shell.audio(), &AudioService::finished, this, [this](AudioService::Channel channel) {
        if (channel == AudioService::Channel::Clip)
            onClipFinished();
    });
    new MissingClipNotice(m_shell.audio(), m_shell.autoPlay(), this);
    registerOwnTools();
    m_shell.attachMainWindow(this);

    // 3. Glyph colours of the skin buttons.
    for (int i = 0; i < skinButtons.size(); ++i) {
        QPalette pal = skinButtons[i]->palette();
        pal.setColor(QPalette::ButtonText, skinPreset(i)->buttonGlyph);
        skinButtons[i]->setPalette(pal);
    }
    // 4. Study time; 5. the first-use hint counter.
    startedAt = clock::tickCount();
    g::hintShowCount = cfg::System::Hint_TS.read();
    if (g::hintShowCount < 3)
        cfg::System::Hint_TS.write(g::hintShowCount + 1);

    // The counter shows whole seconds: the timer wakes once per shown change, just after the
    // next second boundary.
    studyTimeTimer.setSingleShot(true);
    studyTimeTimer.setTimerType(Qt::PreciseTimer);
    connect(&studyTimeTimer, &QTimer::timeout, this, &MainForm::updateStudyTime);
    homeHintTimer.setSingleShot(true);
    homeHintTimer.setInterval(1000);
    connect(&homeHintTimer, &QTimer::timeout, this, &MainForm::showHomeHint);
    homeKeyTimer.setSingleShot(true);
    homeKeyTimer.setInterval(200);
    connect(&homeKeyTimer, &QTimer::timeout, this, [this] {
        homeKeyTimer.stop();
        if (QApplication::activeModalWidget())
            return; // a frame's message box is open: its frame must not go away under it
        homeButton->click();
    });
    startCommandTimer.setSingleShot(true);
    startCommandTimer.setInterval(100);
    connect(&startCommandTimer, &QTimer::timeout, this, [this] {
        startCommandTimer.stop();
        const bool dueReview = std::exchange(m_dueReviewPending, false);
        auto *bar = qobject_cast<BarFrame *>(g::currentBarFrame.data());
        const Tool *tool = m_shell.tool(pendingStartTool);
        if (!bar || !tool || bar->group() != tool->slot.group || QApplication::activeModalWidget())
            return;
        if (QPointer<QToolButton> b = bar->button(tool->slot.button)) {
            b->click(); // checks a radio button of the group too
            if (dueReview && g::currentFrame)
                g::currentFrame->showDueWords();
        }
    });

    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(f12, &QShortcut::activated, this, [this] { homeKeyTimer.start(); });

    setMinimumSize(1002, 666);
    resize(1002, 666);
}

MainForm::~MainForm()
{
    if (g::mainForm == this)
        g::mainForm = nullptr;
    if (m_shell.mainWindow() == this)
        m_shell.attachMainWindow(nullptr);
}

QRect MainForm::workAreaScreenRect() const
{
    return QRect(m_workArea->mapToGlobal(QPoint(0, 0)), m_workArea->size());
}

void MainForm::centreStartPage()
{
    startPage->move(roundHalfEven((m_workArea->width() - startPage->width()) / 2.0),
                    roundHalfEven((m_workArea->height() - startPage->height()) / 2.0));
}

void MainForm::placeCurrentFrame()
{
    if (g::currentFrame)
        g::currentFrame->setGeometry(g::currentFrame->placement(m_workArea->size()));
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_workArea && event->type() == QEvent::Resize) {
        centreStartPage();
        placeCurrentFrame();
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    titleLabel->setText(StartPageTitle);
    updateStudyTime(); // starts studyTimeTimer
    // The home-button hint is counted per run: the window shown again after the word strip
    // closes neither counts again nor offers the hint again.
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        const int firstPage = cfg::System::FirstPageTS.read();
        homeHintNotShownYet = true;
        if (firstPage > 2) {
            homeHintDue = false;
        } else {
            homeHintDue = true;
            cfg::System::FirstPageTS.write(firstPage + 1);
        }
    }
    changeSkinColor(cfg::System::SkinColor.read());
    const int state = cfg::System::MyFormState.read();
    if (state == 0)
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    else if (state == 1)
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
}

void MainForm::writeFormState()
{
    if (windowState() & Qt::WindowMinimized)
        return;
    cfg::System::MyFormState.write((windowState() & Qt::WindowMaximized) ? 1 : 0);
}

void MainForm::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    if (event->spontaneous())
        return;
    homeHint->hide();
    studyTimeTimer.stop(); // a hidden counter needs no updates; showing updates it at once
    writeFormState();
}

void MainForm::closeEvent(QCloseEvent *event)
{
    event->ignore();
    // A dialog still open (a frame's message box, a settings dialog) is closed first and the
    // close comes back once its caller has returned: no frame is freed under its own dialog.
    if (closeOpenDialogs()) {
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    writeFormState();
    if (!m_closeWithoutQuestion
        && !askYesNo(QStringLiteral("确认要退出『 Hoshi修订本「第一册」 』吗？"), this))
        return;
    if (g::retiredFrame)
        releaseFrame(g::retiredFrame);
    if (g::currentFrame)
        releaseFrame(g::currentFrame);
    studyTimeTimer.stop();
    event->accept();
    // Only the learner's Yes opens the home page; an ending session (a signal, a logout) does not.
    if (!m_closeWithoutQuestion)
        openHomePage();
    emit closed();
}

void MainForm::closeWithoutQuestion()
{
    m_closeWithoutQuestion = true;
    close();
}

bool MainForm::closeOpenDialogs()
{
    bool any = false;
    QWidget *previous = nullptr;
    while (QWidget *modal = QApplication::activeModalWidget()) {
        auto *dialog = qobject_cast<QDialog *>(modal);
        if (!dialog || dialog == previous)
            break;
        dialog->reject();
        previous = dialog;
        any = true;
    }
    return any;
}

void MainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    centreOnScreen();
}

void MainForm::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    // A return to the normal state re-centres the window, also when its size is unchanged.
    if (event->type() == QEvent::WindowStateChange
        && !(windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        QTimer::singleShot(0, this, &MainForm::centreOnScreen);
}

void MainForm::centreOnScreen()
{
    if (windowState() & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    if (const QScreen *s = screen()) {
        const QRect avail = s->geometry();
        const QSize outer = frameGeometry().size();
        move(avail.left() + (avail.width() - outer.width()) / 2,
             avail.top() + (avail.height() - outer.height()) / 2);
    }
}

void MainForm::showHomeHint()
{
    homeHintTimer.stop();
    if (homeHintNotShownYet && homeHintDue) {
        // Above the home button, or the nearest place that covers none of the frame's controls.
        homeHint->showBeside(homeButton, QStringLiteral("提示："),
                             QStringLiteral("点击这里或按F12键，返回到首页（导航页面）！"), 5000,
                             BalloonHint::Side::Above);
        homeHintNotShownYet = false;
    }
}

void MainForm::onHomeClicked()
{
    homeHint->hide();
    if (g::currentFrame) {
        releaseFrame(g::currentFrame);
        startPage->show();
    }
    if (auto *bar = qobject_cast<BarFrame *>(g::currentBarFrame.data()); bar && bar->group() <= 2)
        bar->releaseButtons();
}

void MainForm::groupOpened(int group, BarFrame *frame)
{
    if (group <= 2)
        g::barGroupIndex = group;
    g::currentBarFrame = frame;
    // Buttons whose tool is not available are shown disabled, with a hint why.
    for (QToolButton *b : frame->buttons()) {
        if (!m_shell.hasSlot({group, b->objectName()})) {
            b->setEnabled(false);
            b->setToolTip(NotAvailableHint);
        }
    }
    startCommandTimer.start();
}

void MainForm::barButtonClicked(int group, const QString &button)
{
    const BarSlot slot{group, button};
    if (openFrame(slot))
        return;
    if (const auto *run = m_shell.commandAt(slot))
        (*run)();
}

bool MainForm::openFrame(const BarSlot &slot)
{
    const Shell::FrameFactory *create = m_shell.frameAt(slot);
    if (!create)
        return false;
    if (g::currentFrame) {
        g::retiredFrame = g::currentFrame;
        releaseFrame(g::retiredFrame);
    }
    g::currentFrame = (*create)(m_shell, this);
    updateFrame();
    return true;
}

void MainForm::onClipFinished()
{
    // Only the clip channel drives the auto-play cycles: the end goes to the view that owns
    // auto-play while its cycle plays.
    m_shell.autoPlay().clipFinished();
}

void MainForm::updateFrame()
{
    WorkFrame *frame = g::currentFrame;
    if (!frame)
        return;
    startPage->hide();
    homeHintTimer.start();
    frame->hide();
    frame->setParent(m_workArea);
    placeCurrentFrame();
    frame->show();
    frame->update();
    // The lesson label opens the lesson menu by keyboard and screen reader as well.
    if (auto *label = qobject_cast<LessonLabel *>(frame->lessonMenuLabel))
        connect(label, &LessonLabel::activated, this,
                [this, label] { m_lessonMenu->popup(label->mapToGlobal(label->rect().bottomLeft())); });
    // A frame whose data cannot be read is of no use: the error is said once and the frame
    // goes again (with nothing of the learner's to save), so that its timers and lesson
    // menu do not meet the same fault and say it a second time.
    try {
        frame->initializeFrame();
        if (frame->lessonCatalogue())
            buildLessonMenu();
    } catch (const std::exception &e) {
        showException(e, this);
        if (g::currentFrame == frame) {
            releaseFrame(g::currentFrame, Release::WithoutSaving);
            startPage->show();
            if (auto *bar = qobject_cast<BarFrame *>(g::currentBarFrame.data()); bar && bar->group() <= 2)
                bar->releaseButtons();
        }
    }
}

void MainForm::releaseFrame(QPointer<WorkFrame> &slot, Release release)
{
    AutoPlay &autoPlay = m_shell.autoPlay();
    autoPlay.take(nullptr);
    WorkFrame *frame = slot;
    if (!frame) {
        slot = nullptr;
        return;
    }
    // A release step that fails (a save that cannot be written) is reported once; the frame
    // is released all the same, so that closing and changing tools always work.
    try {
        if (release == Release::Saving)
            frame->releaseStep();
    } catch (const std::exception &e) {
        showException(e, this);
    }
    const WorkFrame::ReleaseActions actions = frame->releaseActions();
    AudioService &audio = m_shell.audio();
    if (actions.testFlag(WorkFrame::Release::EndAutoPlay))
        autoPlay.stop();
    if (actions.testFlag(WorkFrame::Release::StopKanaPlayer))
        audio.stopAndClose(AudioService::Channel::Kana);
    if (actions.testFlag(WorkFrame::Release::StopClipPlayer))
        audio.stopAndClose(AudioService::Channel::Clip);
    if (actions.testFlag(WorkFrame::Release::FreeRecording))
        audio.releaseRecording();
    if (actions.testFlag(WorkFrame::Release::EmptyTemp))
        AboutForm::emptyFolder(programPath(QStringLiteral("Temp")));
    slot = nullptr;
    delete frame;
}

void MainForm::buildLessonMenu()
{
    m_lessonMenu->clear();
    delete m_lessonGroup;
    m_lessonGroup = new QActionGroup(this);
    m_lessonGroup->setExclusive(true);
    WorkFrame *frame = g::currentFrame;
    if (frame && frame->lessonCatalogue())
        m_lessonCatalogue = frame->lessonCatalogue();
    const std::optional<content::Catalogue> catalogue = m_lessonCatalogue;
    if (!catalogue)
        return;
    int row = 0;
    for (const QString &lesson : content::lessonCatalogue(*catalogue)) {
        ++row;
        QAction *item = m_lessonMenu->addAction(lesson);
        item->setStatusTip(QString::number(row));
        item->setData(2); // group index of the lesson items
        item->setCheckable(true);
        item->setChecked(frame && frame->lessonCatalogue() && lesson == frame->currentLesson);
        m_lessonGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { onLessonMenuTriggered(item); });
    }
    m_shell.lessonMenuRebuilt(m_lessonMenu);
}

void MainForm::onLessonMenuTriggered(QAction *item)
{
    if (!item || item->data().toInt() != 2)
        return;
    for (QAction *a : m_lessonMenu->actions())
        a->setChecked(false);
    item->setChecked(true);
    if (WorkFrame *frame = g::currentFrame) {
        QString parentCaption;
        if (auto *menu = qobject_cast<QMenu *>(item->parent()))
            parentCaption = menu->title();
        frame->selectLesson(item->text(), parentCaption);
    }
    if (m_shell.audio().isPlaying(AudioService::Channel::Clip))
        m_shell.audio().stop(AudioService::Channel::Clip);
}

void MainForm::changeSkinColor(int presetIndex)
{
    const SkinPreset *preset = skinPreset(presetIndex);
    if (!preset)
        return;
    applySkinTint(presetIndex);
    if (auto *shadow = qobject_cast<QGraphicsDropShadowEffect *>(titleLabel->graphicsEffect()))
        shadow->setColor(preset->titleShadow);
    if (g::currentFrame)
        g::currentFrame->skinChanged();
}

} // namespace hoshi
