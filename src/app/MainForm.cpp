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
#include "content/CourseSchema.h"
#include "content/ProgramFolder.h"
#include "content/Query.h"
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

namespace {
const QString NotAvailableHint = QStringLiteral("此功能在本版本中尚未提供");

// A new mail to `to`; the body's line ends are written "%0D%0A".
QUrl mailUrl(const QString &to, const QString &subject, const QString &body)
{
    return QUrl(QStringLiteral("mailto:") + to + QStringLiteral("?subject=") + subject
                + QStringLiteral("&body=") + body);
}
} // namespace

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

void MainForm::buildStartPage()
{
    startPage = new QWidget(m_workArea);
    startPage->setObjectName(QStringLiteral("MainPan"));
    startPage->setFixedSize(806, 628);
    auto *layout = new QVBoxLayout(startPage);
    layout->setContentsMargins(20, 30, 20, 14);

    titleLabel = new QLabel(startPage);
    titleLabel->setObjectName(QStringLiteral("TitleLab"));
    titleLabel->setAlignment(Qt::AlignCenter);
    QFont tf(QStringLiteral("Noto Serif CJK SC"));
    tf.setPixelSize(46);
    tf.setBold(true);
    titleLabel->setFont(tf);
    auto *shadow = new QGraphicsDropShadowEffect(titleLabel);
    shadow->setOffset(3, 3);
    shadow->setBlurRadius(6);
    shadow->setColor(skinPreset(0)->titleShadow);
    titleLabel->setGraphicsEffect(shadow);
    layout->addWidget(titleLabel);

    auto makeBar = [this] {
        auto *bar = new QFrame(startPage);
        bar->setFixedHeight(6);
        bar->setAutoFillBackground(true);
        bar->setBackgroundRole(QPalette::Highlight);
        return bar;
    };
    layout->addSpacing(16);
    layout->addWidget(makeBar());
    layout->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(6);
    for (const Tool *tool : m_shell.startTiles()) {
        auto *b = new QToolButton(startPage);
        b->setObjectName(tool->tile->button);
        b->setText(tool->caption);
        b->setAccessibleName(b->text());
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setIcon(glyphIcon(tool->glyph, tool->tile->colour, 96));
        b->setIconSize(QSize(96, 96));
        b->setFixedSize(150, 132);
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        QFont f = b->font();
        f.setPixelSize(16);
        f.setBold(true);
        b->setFont(f);
        const QString id = tool->id;
        connect(b, &QToolButton::clicked, this, [this, id] { openToolFromStartPage(id); });
        // A shortcut to a tool that is not there is shown disabled, as on the side bar.
        if (!m_shell.hasSlot(tool->slot)) {
            b->setEnabled(false);
            b->setToolTip(NotAvailableHint);
        }
        buttons->addWidget(b);
        startButtons << b;
    }
    layout->addLayout(buttons);
    m_startPageItems = new QVBoxLayout;
    m_startPageItems->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(m_startPageItems);
    layout->addStretch();
    layout->addWidget(makeBar());

    auto *contacts = new QHBoxLayout;
    auto link = [this](const QString &text, const QString &href) {
        auto *l =
            new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(href, text.toHtmlEscaped()), startPage);
        l->setTextInteractionFlags(Qt::TextBrowserInteraction);
        connect(l, &QLabel::linkActivated, this, [](const QString &url) { openUrl(QUrl(url)); });
        return l;
    };
    const QUrl mail = mailUrl(contact::SupportMail, QStringLiteral("《Fuyo—Hoshi修订本「第一册」》用户来信"),
                              QStringLiteral("Fuyo，您好！") + QStringLiteral("%0D%0A").repeated(6));
    contacts->addWidget(new QLabel(QStringLiteral("主页:"), startPage));
    contacts->addWidget(link(contact::HomePage, contact::HomePage));
    contacts->addSpacing(16);
    contacts->addWidget(new QLabel(QStringLiteral("邮箱:"), startPage));
    contacts->addWidget(link(contact::SupportMail, mail.toString()));
    contacts->addSpacing(16);
    contacts->addWidget(new QLabel(QStringLiteral("即时消息:"), startPage));
    contacts->addWidget(link(contact::Messaging.mid(5), contact::Messaging));
    contacts->addStretch();
    layout->addLayout(contacts);
}

void MainForm::buildStatusBar()
{
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("sStatusBar1"));
    m_statusBar->setFixedHeight(30);
    m_statusBar->setSizeGripEnabled(false);
    setStatusBar(m_statusBar);
    auto *panels = new QWidget(m_statusBar);
    auto *row = new QHBoxLayout(panels);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    auto panel = [&](int width) {
        auto *f = new QFrame(panels);
        f->setFrameShape(QFrame::StyledPanel);
        f->setFixedWidth(width);
        row->addWidget(f);
        return f;
    };
    auto *p1 = panel(200);
    greetingPanel = new QLabel(QStringLiteral("欢迎使用Fuyo系列软件"), p1);
    greetingPanel->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(p1))->addWidget(greetingPanel);
    p1->layout()->setContentsMargins(2, 0, 2, 0);

    auto *p2 = panel(170);
    auto *skinRow = new QHBoxLayout(p2);
    skinRow->setContentsMargins(4, 0, 2, 0);
    skinRow->setSpacing(1);
    skinRow->addWidget(new QLabel(QStringLiteral("肤色:"), p2));
    for (int i = 0; i < 5; ++i) {
        auto *b = new QToolButton(p2);
        b->setObjectName(QStringLiteral("sSpeedButton%1").arg(10 + i));
        b->setText(QStringLiteral("●"));
        b->setToolTip(QStringLiteral("肤色"));
        b->setAccessibleName(QStringLiteral("肤色%1").arg(i + 1));
        b->setAutoRaise(true);
        b->setFixedSize(22, 22);
        connect(b, &QToolButton::clicked, this, [this, i] {
            changeSkinColor(i);
            cfg::System::SkinColor.write(i);
        });
        skinRow->addWidget(b);
        skinButtons << b;
    }
    skinRow->addStretch();

    auto *p3 = panel(130);
    studyTimePanel = new QLabel(studyTimeText(0), p3);
    studyTimePanel->setObjectName(QStringLiteral("StudyTimePanel"));
    studyTimePanel->setAlignment(Qt::AlignCenter);
    (new QHBoxLayout(p3))->addWidget(studyTimePanel);
    p3->layout()->setContentsMargins(2, 0, 2, 0);

    auto *p4 = panel(80);
    homeButton = new QToolButton(p4);
    homeButton->setObjectName(QStringLiteral("FirstPage_SpeedButton"));
    homeButton->setText(QStringLiteral("首页[12]"));
    homeButton->setAccessibleName(QStringLiteral("首页"));
    homeButton->setAutoRaise(true);
    (new QHBoxLayout(p4))->addWidget(homeButton);
    p4->layout()->setContentsMargins(0, 0, 0, 0);
    connect(homeButton, &QToolButton::clicked, this, &MainForm::onHomeClicked);

    panel(50);
    row->addStretch();
    m_statusBar->addWidget(panels, 1);
}

QString MainForm::studyTimeText(qint64 elapsedMs)
{
    const qint64 s = elapsedMs / 1000;
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QStringLiteral("时间［") + two(s / 3600) + QLatin1Char(':') + two((s % 3600) / 60)
           + QLatin1Char(':') + two((s % 3600) % 60) + QStringLiteral("］");
}

void MainForm::updateStudyTime()
{
    const qint64 elapsed = clock::tickCount() - startedAt;
    studyTimePanel->setText(studyTimeText(elapsed));
    studyTimeTimer.start(int(1000 - elapsed % 1000) + 1);
}

QString MainForm::romanisationText(const QString &text)
{
    static const QString kept = QStringLiteral(" .,?!-\u2019。，？！、");
    QString result;
    result.reserve(text.size());
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || kept.contains(c))
            result += c;
        else if (u == 0x2018)
            result += QChar(0x2019);
        else
            result += QStringLiteral("※");
    }
    return result;
}

QUrl MainForm::feedbackMailUrl(const QDate &date)
{
    const QString nl = QStringLiteral("%0D%0A");
    const QString body = QStringLiteral("Fuyo，您好！") + nl + nl + QStringLiteral("     日    期：")
                         + date.toString(QStringLiteral("yyyy年MM月dd日")) + nl
                         + QStringLiteral("     软件名称：") + MainCaption
                         + QStringLiteral(" Build 2017.11.17") + nl + QStringLiteral("     反馈问题：") + nl;
    return mailUrl(contact::FeedbackMail, QStringLiteral("《Fuyo—Hoshi修订本「第一册」》用户反馈信息"), body);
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

void MainForm::openToolFromStartPage(const QString &id)
{
    const Tool *tool = m_shell.tool(id);
    m_dueReviewPending = false;
    if (!tool)
        return;
    pendingStartTool = id;
    const int group = tool->slot.group;
    if (m_sideBar->openGroup() != group)
        m_sideBar->openGroup(group);
    startCommandTimer.start();
}

void MainForm::addStartPageItem(QWidget *item)
{
    item->setParent(startPage);
    m_startPageItems->addWidget(item, 0, Qt::AlignHCenter);
}

void MainForm::openDueReview()
{
    if (const Tool *tool = m_shell.toolOpeningDueWords()) {
        openToolFromStartPage(tool->id);
        m_dueReviewPending = true;
    }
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

void MainForm::registerOwnTools()
{
    auto add = [this](const char *id, BarSlot slot, int position, const char *caption, const char *glyph,
                      std::function<void()> command) {
        m_shell.addTool({.id = QString::fromLatin1(id),
                         .slot = std::move(slot),
                         .position = position,
                         .caption = QString::fromUtf8(caption),
                         .glyph = QString::fromUtf8(glyph),
                         .command = std::move(command)});
    };
    add("shell.settings", {3, QStringLiteral("BarButton1")}, 1, "系统设置", "设",
        [this] { showSettingsDialog(); });
    add("shell.upgrade", {3, QStringLiteral("BarButton2")}, 2, "软件升级", "升", {}); // not in this version
    add("shell.help", {4, QStringLiteral("BarButton1")}, 1, "软件帮助", "?", [this] { showHelp(); });
    add("shell.about", {4, QStringLiteral("BarButton2")}, 2, "关    于", "i", [this] { showAboutBox(); });
    add("shell.homePage", {4, QStringLiteral("BarButton3")}, 3, "软件主页", "网", [] { openHomePage(); });
    add("shell.feedback", {4, QStringLiteral("BarButton4")}, 4, "用户反馈", "信",
        [] { openUrl(feedbackMailUrl(QDate::currentDate())); });
}

void MainForm::centreOnWorkArea(QWidget *dialog) const
{
    const QRect area = workAreaScreenRect();
    dialog->move(area.left() + roundHalfEven((area.width() - dialog->width()) / 2.0),
                 area.top() + roundHalfEven((area.height() - dialog->height()) / 2.0));
}

void MainForm::showHelp()
{
    if (!m_helpViewer)
        m_helpViewer = new hoshi::HelpViewer(this);
    m_helpViewer->showPage(QStringLiteral("index.html"));
    m_helpViewer->show();
    m_helpViewer->raise();
    m_helpViewer->activateWindow();
}

void MainForm::showAboutBox()
{
    if (g::aboutForm)
        g::aboutForm->exec();
}

void MainForm::showSettingsDialog()
{
    if (!m_setupForm)
        m_setupForm = new hoshi::SetupForm(m_shell, this);
    centreOnWorkArea(m_setupForm);
    m_setupForm->exec();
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
        if (!frame->lessonCatalogue().isEmpty())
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
    if (frame && !frame->lessonCatalogue().isEmpty())
        m_lessonCatalogue = frame->lessonCatalogue();
    if (m_lessonCatalogue.isEmpty())
        return;
    Query table(dbname::WordText);
    table.setSql({QStringLiteral("select *"), QStringLiteral("From ") + m_lessonCatalogue});
    table.open();
    int row = 0;
    for (table.first(); !table.eof(); table.next()) {
        ++row;
        const QString lesson = table.fieldText(schema::D_Lesson::Lesson);
        QAction *item = m_lessonMenu->addAction(lesson);
        item->setStatusTip(QString::number(row));
        item->setData(2); // group index of the lesson items
        item->setCheckable(true);
        item->setChecked(frame && !frame->lessonCatalogue().isEmpty() && lesson == frame->currentLesson);
        m_lessonGroup->addAction(item);
        connect(item, &QAction::triggered, this, [this, item] { onLessonMenuTriggered(item); });
    }
    table.close();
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
