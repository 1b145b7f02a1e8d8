// The main window's start page and status bar, and the commands of its own: settings, help,
// about, the home page and feedback.
#include "app/MainForm.h"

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

namespace {
// A new mail to `to`; the body's line ends are written "%0D%0A".
QUrl mailUrl(const QString &to, const QString &subject, const QString &body)
{
    return QUrl(QStringLiteral("mailto:") + to + QStringLiteral("?subject=") + subject
                + QStringLiteral("&body=") + body);
}
} // namespace

// Builds the fixed 806×628 start page inside the work area, from top to bottom: the shadowed
// title, a bar, the row of tool tiles, a layout for extra items, a second bar and the contact
// links. The stretches before the tiles and after the item layout keep that middle block
// vertically centred between the two bars.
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
    // The shadow colour is read from preset 0 once, when the page is built.
    shadow->setColor(skinPreset(0)->titleShadow);
    titleLabel->setGraphicsEffect(shadow);
    layout->addWidget(titleLabel);

    // Each call makes a new 6-pixel frame filled with the palette's Highlight role, so the two
    // bars are separate widgets with the same look.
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
    // Makes one tile per tool, in the order startTiles returns them, placed left to right. Each
    // tile is also appended to startButtons, so the list index matches the tile's position.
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
        // The id is copied into the lambda, so the click handler keeps the tool's id rather than
        // the Tool pointer.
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
    // addStartPageItem adds to this layout, so items can only be added after buildStartPage has
    // run.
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
    // The greeting is followed by six encoded line breaks. The breaks are already written as
    // "%0D%0A", as mailUrl expects.
    const QUrl mail = mailUrl(contact::SupportMail, QStringLiteral("《Fuyo—Hoshi修订本「第一册」》用户来信"),
                              QStringLiteral("Fuyo，您好！") + QStringLiteral("%0D%0A").repeated(6));
    contacts->addWidget(new QLabel(QStringLiteral("主页:"), startPage));
    contacts->addWidget(link(contact::HomePage, contact::HomePage));
    contacts->addSpacing(16);
    contacts->addWidget(new QLabel(QStringLiteral("邮箱:"), startPage));
    contacts->addWidget(link(contact::SupportMail, mail.toString()));
    contacts->addSpacing(16);
    contacts->addWidget(new QLabel(QStringLiteral("即时消息:"), startPage));
    // The link text drops the first five characters of contact::Messaging, while the link target
    // keeps the whole string.
    contacts->addWidget(link(contact::Messaging.mid(5), contact::Messaging));
    contacts->addStretch();
    layout->addLayout(contacts);
}

// Builds the status bar as one row of fixed-width panels, 200, 170, 130, 80 and 50 pixels wide,
// followed by a stretch. The row is added with stretch 1, so it takes the bar's free width.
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
    // Makes five preset buttons, with indexes 0 to 4 and object names sSpeedButton10 to
    // sSpeedButton14. Each button applies its preset first, then stores the index in the SkinColor
    // setting.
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
    // Starts at studyTimeText(0), which reads "时间［00:00:00］", until updateStudyTime first runs.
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

    // The fifth panel is left empty.
    panel(50);
    row->addStretch();
    m_statusBar->addWidget(panels, 1);
}

// Truncates to whole seconds, then splits them into hours, minutes and seconds. Hours do not wrap
// at 24 and can take more than two digits. Example: 3,725,999 ms gives 3725 s, which shows as
// 01:02:05.
QString MainForm::studyTimeText(qint64 elapsedMs)
{
    const qint64 s = elapsedMs / 1000;
    auto two = [](qint64 v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); };
    return QStringLiteral("时间［") + two(s / 3600) + QLatin1Char(':') + two((s % 3600) / 60)
           + QLatin1Char(':') + two((s % 3600) % 60) + QStringLiteral("］");
}

// Shows the time elapsed since startedAt. It then restarts the timer to fire 1 ms past the next
// whole second, so the display stays on second boundaries. Example: an elapsed time of 2,350 ms
// gives a wait of 1000 − 350 + 1 = 651 ms, so the next update comes at 3,001 ms.
void MainForm::updateStudyTime()
{
    const qint64 elapsed = clock::tickCount() - startedAt;
    studyTimePanel->setText(studyTimeText(elapsed));
    studyTimeTimer.start(int(1000 - elapsed % 1000) + 1);
}

// Maps each character to exactly one character, so the result has the same length as the input.
// ASCII digits, ASCII letters and the kept punctuation stay as they are, U+2018 becomes U+2019,
// and every other character becomes ※. Example: "Ni hao‘啊" becomes "Ni hao’※".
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

// The body holds the greeting, a blank line, then three indented lines: the given date in
// yyyy年MM月dd日 form, MainCaption with the build label, and an empty problem line that ends in a
// line break.
QUrl MainForm::feedbackMailUrl(const QDate &date)
{
    const QString nl = QStringLiteral("%0D%0A");
    const QString body = QStringLiteral("Fuyo，您好！") + nl + nl + QStringLiteral("     日    期：")
                         + date.toString(QStringLiteral("yyyy年MM月dd日")) + nl
                         + QStringLiteral("     软件名称：") + MainCaption
                         + QStringLiteral(" Build 2017.11.17") + nl + QStringLiteral("     反馈问题：") + nl;
    return mailUrl(contact::FeedbackMail, QStringLiteral("《Fuyo—Hoshi修订本「第一册」》用户反馈信息"), body);
}

// The due-review flag is cleared first, so any start-page open cancels a pending due review, even
// for an unknown id. The side-bar group is opened only when it is not already the open one.
// pendingStartTool records the button to press, and startCommandTimer supplies the delay before
// the press.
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

// The item is reparented to the start page and centred horizontally. m_startPageItems must already
// exist, so this needs buildStartPage to have run.
void MainForm::addStartPageItem(QWidget *item)
{
    item->setParent(startPage);
    m_startPageItems->addWidget(item, 0, Qt::AlignHCenter);
}

// Does nothing when no tool opens the due words. The flag is set after openToolFromStartPage
// because that call clears it; setting it first would lose it.
void MainForm::openDueReview()
{
    if (const Tool *tool = m_shell.toolOpeningDueWords()) {
        openToolFromStartPage(tool->id);
        m_dueReviewPending = true;
    }
}

// Puts settings and upgrade in side-bar group 3 and the four help entries in group 4. Each entry's
// position matches its BarButton number. The upgrade entry is given an empty command.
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

// Centres the dialog with half-to-even rounding. Example: a 1000-wide area and a 401-wide dialog
// give 299.5, which rounds to 300.
void MainForm::centreOnWorkArea(QWidget *dialog) const
{
    const QRect area = workAreaScreenRect();
    dialog->move(area.left() + roundHalfEven((area.width() - dialog->width()) / 2.0),
                 area.top() + roundHalfEven((area.height() - dialog->height()) / 2.0));
}

// The viewer is made on first use, and the QPointer lets a new one be made if the old one is
// destroyed. Each call goes back to index.html and then brings the window to the front.
void MainForm::showHelp()
{
    if (!m_helpViewer)
        m_helpViewer = new hoshi::HelpViewer(this);
    m_helpViewer->showPage(QStringLiteral("index.html"));
    m_helpViewer->show();
    m_helpViewer->raise();
    m_helpViewer->activateWindow();
}

// The About box is shown modally, and only when g::aboutForm is set.
void MainForm::showAboutBox()
{
    if (g::aboutForm)
        g::aboutForm->exec();
}

// The dialog is made once and kept. It is re-centred on the work area before every modal exec, so
// a moved or resized main window is followed.
void MainForm::showSettingsDialog()
{
    if (!m_setupForm)
        m_setupForm = new hoshi::SetupForm(m_shell, this);
    centreOnWorkArea(m_setupForm);
    m_setupForm->exec();
}

} // namespace hoshi
