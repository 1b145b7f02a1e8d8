/*
 * Builds the black full-screen window that mirrors the current study view and routes its buttons,
 * keys and popup menu to that view. Commands go through the FullScreenHost found by casting the
 * global current frame. Buttons and keys also need that frame to own auto-play, while menu
 * commands need only a host. The window keeps no item data: showEvent pulls the item from the
 * host, and hosts push later changes through showItem and showLesson. A guarded static pointer
 * lets hosts reach the single form.
 */
#include "reading/FullScreenForm.h"

#include "app/AutoPlay.h"
#include "app/Globals.h"
#include "app/Rounding.h"
#include "app/WorkFrame.h"
#include "widgets/Fonts.h"
#include "widgets/MenuAccess.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>

namespace hoshi::reading {

namespace {

// Set by the constructor; the QPointer turns null when the form is destroyed, so instance() never
// returns a dangling pointer.
QPointer<FullScreenForm> s_instance;

// Fixed heights of the lesson bar and the bottom button bar, and the side text margin; resizeEvent
// gives the rest of the height to the two text halves.
constexpr int LessonBarHeight = 36;
constexpr int ButtonBarHeight = 85;
constexpr int TextMargin = 20;
// The children placed in buildPanels fill this exactly: 81 + 118 + 81 = 280 wide, 83 high.
constexpr QSize ButtonGroupSize(280, 83);

// Sets the object name and returns the same pointer, so creating and naming a widget fit in one
// expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Word-wrapped, left-aligned, vertically centred label for the long Japanese and Chinese texts.
QLabel *textLabel(QWidget *parent, const char *name, const QFont &font)
{
    auto *l = named(new QLabel(parent), name);
    l->setFont(font);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

// The role text serves as both tooltip and accessible name; NoFocus keeps keyboard focus on the
// form, so keyPressEvent keeps receiving the arrow keys.
QToolButton *arrowButton(QWidget *parent, const char *name, const QString &text, const QString &role)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    QFont f = chineseSongFont(73, true);
    b->setFont(f);
    b->setToolTip(role);
    b->setAccessibleName(role);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// A white "play again" picture: a circular arrow around a small triangle.
QIcon replayPicture()
{
    // Drawn at 64x64 on a transparent background and shown at the 30x30 icon size set in
    // buildPanels.
    QPixmap pm(64, 64);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in 1/16 degree: the arc starts at 100° and spans 300°, leaving a 60° gap near
    // the top where the arrow head is filled in.
    p.drawArc(QRectF(8, 8, 48, 48), 100 * 16, 300 * 16);
    QPainterPath head;
    head.moveTo(30, 2);
    head.lineTo(40, 9);
    head.lineTo(29, 15);
    head.closeSubpath();
    p.fillPath(head, Qt::white);
    QPainterPath play;
    play.moveTo(26, 21);
    play.lineTo(44, 32);
    play.lineTo(26, 43);
    play.closeSubpath();
    p.fillPath(play, Qt::white);
    return QIcon(pm);
}

} // namespace

// Qt::Window with a parent gives a separate top-level window that is still deleted with the main
// window; frameless and stay-on-top let it cover the whole screen.
FullScreenForm::FullScreenForm(const AutoPlay &autoPlay, QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_autoPlay(autoPlay)
{
    setObjectName(QStringLiteral("FullScreenForm"));
    setWindowTitle(QStringLiteral("浏览记忆全屏"));
    // Needed for a plain QWidget to paint the style sheet's black background.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(
        QStringLiteral("#FullScreenForm, #FullScreenForm QWidget { background: black; color: white; }"
                       "#FullScreenForm QToolButton { border: none; }"
                       "#FullScreenForm QToolButton:hover { color: #ffd75e; }"
                       "#FullScreenForm QToolButton:disabled { color: #606060; }"));
    // StrongFocus lets the form itself receive the keys handled in keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    buildPanels();
    buildMenu(mainWindow);
    // Recorded only after both builders have run, so instance() never hands out a half-built form.
    s_instance = this;
    // Coming back to the program while the window shows brings it to the front again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible()) {
            raise();
            activateWindow();
        }
    });
}

FullScreenForm::~FullScreenForm()
{
    // A menu parented to the main window would outlive this form, so it is deleted here; a menu
    // parented to the form is left to Qt's child cleanup.
    if (m_menu && m_menu->parent() != this)
        delete m_menu;
}

FullScreenForm *FullScreenForm::instance()
{
    return s_instance;
}

void FullScreenForm::buildPanels()
{
    // The work panel covers the form and holds the lesson, learn, Chinese and control panels from
    // top to bottom; their geometry is set in resizeEvent, not here.
    m_workPanel = named(new QWidget(this), "WorkPanel");
    m_lessonPanel = named(new QWidget(m_workPanel), "LessonPanel");
    m_lessonLabel = named(new QLabel(m_lessonPanel), "LessonLabel");
    m_lessonLabel->setFont(chineseSongFont(16));
    m_lessonLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lessonSidePanel = named(new QWidget(m_lessonPanel), "LessonSidePanel");

    m_learnPanel = named(new QWidget(m_workPanel), "LearnPanel");
    m_learnMargin = named(new QWidget(m_learnPanel), "LearnMarginPanel");
    m_japaneseLabel = textLabel(m_learnPanel, "LL_DispLabel", japaneseFont(37));

    m_chinesePanel = named(new QWidget(m_workPanel), "ChinesePanel");
    m_chineseMargin = named(new QWidget(m_chinesePanel), "ChineseMarginPanel");
    m_chineseLabel = textLabel(m_chinesePanel, "LL_ChineseLabel", chineseSongFont(37));

    m_ctrlPanel = named(new QWidget(m_workPanel), "CtrlPanel");
    m_buttonGroup = named(new QWidget(m_ctrlPanel), "sPanel1");
    m_buttonGroup->resize(ButtonGroupSize);
    m_previousButton =
        arrowButton(m_buttonGroup, "sSpeedButton2", QStringLiteral("<"), QStringLiteral("上一个"));
    // Fixed places inside the 280x83 group: previous at x 0, the 118-wide middle panel at 81, next
    // at 199.
    m_previousButton->setGeometry(0, 1, 81, 81);
    auto *middle = named(new QWidget(m_buttonGroup), "MiddlePanel");
    middle->setGeometry(81, 0, 118, 83);
    m_replayButton = named(new QToolButton(middle), "sSpeedButton1");
    m_replayButton->setIcon(replayPicture());
    m_replayButton->setIconSize(QSize(30, 30));
    m_replayButton->setToolTip(QStringLiteral("重播"));
    m_replayButton->setAccessibleName(QStringLiteral("重播"));
    m_replayButton->setAutoRaise(true);
    m_replayButton->setFocusPolicy(Qt::NoFocus);
    // Centred in the 118-wide middle panel: (118 - 36) / 2 = 41.
    m_replayButton->setGeometry((118 - 36) / 2, 8, 36, 36);
    m_positionLabel = named(new QLabel(middle), "LL_JLabel");
    m_positionLabel->setFont(QFont(QStringLiteral("Arial"), 19));
    m_positionLabel->setAlignment(Qt::AlignCenter);
    m_positionLabel->setGeometry(0, 46, 118, 34);
    m_nextButton = arrowButton(m_buttonGroup, "sSpeedButton3", QStringLiteral(">"), QStringLiteral("下一个"));
    m_nextButton->setGeometry(199, 1, 81, 81);

    connect(m_replayButton, &QToolButton::clicked, this, &FullScreenForm::onReplayClicked);
    connect(m_previousButton, &QToolButton::clicked, this, &FullScreenForm::onPreviousClicked);
    connect(m_nextButton, &QToolButton::clicked, this, &FullScreenForm::onNextClicked);
    // Starts with empty labels so nothing stale shows before a host fills them.
    showItem({}, {}, {});
}

void FullScreenForm::buildMenu(QWidget *owner)
{
    // Falls back to the form as parent when no main window is given; the destructor depends on
    // which parent was chosen.
    m_menu = named(new QMenu(owner ? owner : this), "PopupMenu_FullScreen");
    // Keeps the two adjacent separators as two lines instead of merging them.
    m_menu->setSeparatorsCollapsible(false);
    m_autoPlayAction = named(m_menu->addAction(QStringLiteral("自动播放")), "FullScreen_Menu_AutoPlay");
    m_stopAction = named(m_menu->addAction(QStringLiteral("停止播放")), "FullScreen_Menu_Stop");
    // The action order matters: 0 自动播放, 1 停止播放, 2 and 3 separators, 4 返回. insertLessonMenu places
    // 选择课程 before index 3, between the separators.
    named(m_menu->addSeparator(), "FullScreen_Menu_Line01");
    named(m_menu->addSeparator(), "FullScreen_Menu_Line02");
    QAction *esc = named(m_menu->addAction(QStringLiteral("返回(ESC)")), "FullScreen_Menu_ESC");
    connect(m_autoPlayAction, &QAction::triggered, this, &FullScreenForm::onAutoPlayTriggered);
    connect(m_stopAction, &QAction::triggered, this, &FullScreenForm::stopPlayback);
    connect(esc, &QAction::triggered, this, &FullScreenForm::onEscTriggered);
    // A cycle that ended by itself or by "<" / ">" must not leave "自动播放" disabled.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { setMenuPlaying(m_autoPlay.isPlaying()); });
    makeMenuAccessible(m_menu, QStringLiteral("全屏显示菜单"));
}

void FullScreenForm::insertLessonMenu(QMenu *lessonMenu)
{
    const QList<QAction *> items = m_menu->actions();
    // Returns on a null menu or when index 3 already holds 选择课程, so repeated calls add it only
    // once; this relies on the order built in buildMenu.
    if (!lessonMenu || (items.size() > 3 && items[3]->objectName() == QStringLiteral("SelectLesson")))
        return;
    auto *select = new QAction(QStringLiteral("选择课程"), m_menu);
    select->setObjectName(QStringLiteral("SelectLesson"));
    select->setMenu(lessonMenu);
    // value(3) is the second separator; if the list were shorter, value() gives null and
    // insertAction appends at the end.
    m_menu->insertAction(items.value(3), select);
    m_insertedLessonMenu = lessonMenu;
}

FullScreenHost *FullScreenForm::menuHost() const
{
    // dynamic_cast gives null when the current frame is gone or is not a host, and every command
    // checks for that.
    return dynamic_cast<FullScreenHost *>(g::currentFrame.data());
}

FullScreenHost *FullScreenForm::buttonHost() const
{
    FullScreenHost *host = menuHost();
    // Example: a host frame that does not own auto-play gets null here, so replay, previous, next
    // and fillFromHost do nothing, while menu commands through menuHost still reach it.
    return host && m_autoPlay.owns(g::currentFrame.data()) ? host : nullptr;
}

void FullScreenForm::showItem(const QString &japanese, const QString &chinese, const QString &position)
{
    m_japaneseLabel->setText(japanese);
    // Accessible names follow the texts so screen readers announce each new item.
    m_japaneseLabel->setAccessibleName(japanese);
    m_chineseLabel->setText(chinese);
    m_chineseLabel->setAccessibleName(chinese);
    m_positionLabel->setText(position);
    m_positionLabel->setAccessibleName(position);
}

void FullScreenForm::focusDisplay()
{
    activateWindow();
    setFocus();
}

void FullScreenForm::showLesson(const QString &lesson)
{
    m_lessonLabel->setText(lesson);
    m_lessonLabel->setAccessibleName(lesson);
}

void FullScreenForm::fillFromHost()
{
    FullScreenHost *host = buttonHost();
    if (!host)
        return; // another view owns auto-play: keep what was shown
    // Host texts are trimmed here; the position comes from positionText, for example record 2 of 5
    // shows "2/5".
    showLesson(host->fullScreenLesson().trimmed());
    showItem(host->fullScreenJapanese().trimmed(), host->fullScreenChinese().trimmed(),
             positionText(host->fullScreenRecNo(), host->fullScreenCount()));
}

void FullScreenForm::setMenuPlaying(bool playing)
{
    m_autoPlayAction->setEnabled(!playing);
    m_stopAction->setEnabled(playing);
}

void FullScreenForm::showEvent(QShowEvent *event)
{
    // Covers the screen the main window is on, else the primary screen; with no screen at all the
    // current geometry stays.
    QScreen *screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    // Refreshes the item and the menu on every show, because hosts mirror changes only while the
    // window is visible.
    fillFromHost();
    setMenuPlaying(m_autoPlay.isPlaying());
    QWidget::showEvent(event);
    // Raised and focused after the base show so the stay-on-top window takes the keys at once.
    raise();
    activateWindow();
    setFocus();
}

void FullScreenForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_workPanel->setGeometry(0, 0, w, h);
    m_lessonPanel->setGeometry(0, 0, w, LessonBarHeight);
    m_lessonLabel->setGeometry(0, 0, w - TextMargin, LessonBarHeight);
    m_lessonSidePanel->setGeometry(w - TextMargin, 0, TextMargin, LessonBarHeight);
    // Half of the height below the lesson bar, rounded half to even: h 1001 gives (1001 - 36) *
    // 0.5 = 482.5, which becomes 482.
    const int learnHeight = roundHalfEven((h - LessonBarHeight) * 0.5);
    m_learnPanel->setGeometry(0, LessonBarHeight, w, learnHeight);
    m_learnMargin->setGeometry(0, 0, TextMargin, learnHeight);
    m_japaneseLabel->setGeometry(TextMargin, 0, w - 2 * TextMargin, learnHeight);
    const int chineseTop = LessonBarHeight + learnHeight;
    // The Chinese half takes what is left above the button bar, never below 0: h 1000 gives 1000 -
    // 85 - (36 + 482) = 397.
    const int chineseHeight = std::max(0, h - ButtonBarHeight - chineseTop);
    m_chinesePanel->setGeometry(0, chineseTop, w, chineseHeight);
    m_chineseMargin->setGeometry(0, 0, TextMargin, chineseHeight);
    m_chineseLabel->setGeometry(TextMargin, 0, w - 2 * TextMargin, chineseHeight);
    m_ctrlPanel->setGeometry(0, h - ButtonBarHeight, w, ButtonBarHeight);
    // Centres the 280-wide group: w 1920 gives (1920 - 280) / 2 = 820; y 1 leaves a one-pixel gap
    // at the top.
    m_buttonGroup->move(roundHalfEven((w - ButtonGroupSize.width()) / 2.0), 1);
}

void FullScreenForm::keyPressEvent(QKeyEvent *event)
{
    // Enter and Right act like the > button, including its wrap to the first item; Space replays
    // only while no cycle plays; other keys go to the base class and are not accepted here.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Right:
        onNextClicked();
        break;
    case Qt::Key_Left:
        onPreviousClicked();
        break;
    case Qt::Key_Space:
        if (!m_autoPlay.isPlaying())
            onReplayClicked();
        break;
    case Qt::Key_Escape:
        close();
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void FullScreenForm::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Double-clicks on the labels and panels arrive here too; the buttons keep theirs.
    event->accept();
    close();
}

void FullScreenForm::contextMenuEvent(QContextMenuEvent *event)
{
    // The menu's aboutToShow handler refreshes which playback action is enabled before it appears.
    m_menu->popup(event->globalPos());
    event->accept();
}

void FullScreenForm::onReplayClicked()
{
    // Unlike previous and next, replay leaves a running cycle playing.
    if (FullScreenHost *host = buttonHost())
        host->replayItem();
}

void FullScreenForm::onPreviousClicked()
{
    FullScreenHost *host = buttonHost();
    if (!host)
        return;
    // A running cycle is stopped before the manual move.
    if (m_autoPlay.isPlaying())
        host->stopAutoPlay();
    host->previousItem();
}

void FullScreenForm::onNextClicked()
{
    FullScreenHost *host = buttonHost();
    if (!host)
        return;
    if (m_autoPlay.isPlaying())
        host->stopAutoPlay();
    // At the last record, for example 5 of 5, > wraps to firstItem instead of nextItem; with an
    // empty list 0 is not below 0, so firstItem is called.
    if (host->fullScreenRecNo() < host->fullScreenCount())
        host->nextItem();
    else
        host->firstItem();
}

void FullScreenForm::onAutoPlayTriggered()
{
    // Menu commands need only a host, not auto-play ownership.
    FullScreenHost *host = menuHost();
    if (!host)
        return;
    host->startAutoPlay();
    // The menu state is set directly; aboutToShow reads the real playing state again the next time
    // the menu opens.
    setMenuPlaying(true);
}

void FullScreenForm::stopPlayback()
{
    FullScreenHost *host = menuHost();
    if (!host)
        return;
    // stopAutoPlay is called only while a cycle plays, but the menu is reset in both cases.
    if (m_autoPlay.isPlaying())
        host->stopAutoPlay();
    setMenuPlaying(false);
}

void FullScreenForm::onEscTriggered()
{
    // The menu's 返回 closes only when the current frame is a host; the Escape key in keyPressEvent
    // closes in every case.
    if (menuHost())
        close();
}

} // namespace hoshi::reading
