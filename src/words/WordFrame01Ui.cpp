// Construction of the first-memorisation frame's controls: options row, mode buttons and
// the four pages. Behaviour lives in WordFrame01*.cpp.
#include "words/WordFrame01.h"
#include "words/WordFrameArt.h"

#include "widgets/BalloonHint.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi::words {

namespace {

// Sets the object name from Latin-1 and returns the same typed pointer, so a widget can be
// created, named and assigned in one expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

// Plain 10-pt Chinese-font text placed before a control; callers set its buddy where it labels
// one.
QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    l->setFont(chineseFont(10));
    return l;
}

// Bold Japanese font, centred and wrapped; NoTextInteraction keeps the word from being selected
// with the mouse or keyboard.
QLabel *wordLabel(const char *name, int pt, QWidget *parent)
{
    auto *l = named(new QLabel(parent), name);
    l->setFont(japaneseFont(pt, true));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setTextInteractionFlags(Qt::NoTextInteraction);
    return l;
}

// Meaning text in a Chinese font, centred and wrapped; unlike wordLabel, it keeps the default text
// interaction.
QLabel *chineseLabel(const char *name, int pt, QWidget *parent)
{
    auto *l = named(new QLabel(parent), name);
    l->setFont(chineseFont(pt));
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

// A framed label for progress counts such as "完成:" and "总共:"; the 96-px minimum width keeps the
// box from shrinking as the numbers change.
QLabel *countPanel(const char *name, const QString &text, QWidget *parent)
{
    auto *l = named(new QLabel(text, parent), name);
    l->setFont(chineseFont(11));
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(96);
    l->setContentsMargins(6, 2, 6, 2);
    return l;
}

// Turning autoDefault off stops the button from becoming the default button of an enclosing dialog
// when it has focus.
QPushButton *textButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = named(new QPushButton(text, parent), name);
    b->setFont(chineseFont(11));
    b->setMinimumSize(88, 34);
    b->setAutoDefault(false);
    return b;
}

// Large bold buttons for the drill answers; StrongFocus lets the drill code move keyboard focus
// onto them with setFocus.
QToolButton *answerButton(const char *name, const QString &text, QWidget *parent)
{
    auto *b = named(new QToolButton(parent), name);
    b->setText(text);
    b->setFont(chineseFont(13, true));
    b->setMinimumSize(132, 44);
    b->setFocusPolicy(Qt::StrongFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// A picture-only button: its hint is also its accessible name.
QToolButton *pictureButton(const char *name, const QIcon &icon, const QString &hint, QWidget *parent)
{
    auto *b = named(new QToolButton(parent), name);
    b->setIcon(icon);
    b->setIconSize(QSize(28, 28));
    b->setToolTip(hint);
    b->setAccessibleName(hint);
    b->setMinimumSize(44, 40);
    b->setFocusPolicy(Qt::StrongFocus);
    // Auto-raise draws the button flat until the pointer is over it.
    b->setAutoRaise(true);
    return b;
}

// A styled-panel frame used as a container for grouped controls.
QFrame *panel(QWidget *parent)
{
    auto *f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    return f;
}

} // namespace

// The timers are set up first: Timer1 is single-shot at 200 ms, Timer_Hint is single-shot at 2000
// ms by default, ZC_JSTimer repeats every 100 ms for the countdown, and PX_Timer is single-shot
// with its interval set for each answer.
TWordFrame01::TWordFrame01(Shell &shell, QWidget *parent)
    : WorkFrame(QStringLiteral("WordFrame01"), shell, parent)
{
    setFont(chineseFont(10));
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setSingleShot(true);
    Timer1.setInterval(200);
    Timer_AutoSpeak.setObjectName(QStringLiteral("Timer_AutoSpeak"));
    Timer_AutoSpeak.setSingleShot(true);
    Timer_Hint.setObjectName(QStringLiteral("Timer_Hint"));
    Timer_Hint.setSingleShot(true);
    Timer_Hint.setInterval(2000);
    ZC_JSTimer.setObjectName(QStringLiteral("ZC_JSTimer"));
    ZC_JSTimer.setInterval(100);
    PX_Timer.setObjectName(QStringLiteral("PX_Timer"));
    PX_Timer.setSingleShot(true);
    // The result pictures are 56 px, so they fit inside Image2's fixed 60 x 60 box.
    Image_OK = resultPicture(true, 56);
    Image_NO = resultPicture(false, 56);

    // Top to bottom: the options panel, the row of mode buttons, then the page stack, which takes
    // all the extra height.
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(6, 6, 6, 6);
    root->setSpacing(8);
    buildOptions();
    root->addWidget(sPanel1);
    buildModeButtons();
    auto *modes = new QHBoxLayout;
    modes->setSpacing(10);
    // Equal stretch gives the four mode buttons equal widths.
    for (QToolButton *b : {sSpeedButton1, sSpeedButton2, sSpeedButton3, sSpeedButton4})
        modes->addWidget(b, 1);
    root->addLayout(modes);

    // Pages are added in the order browse, follow-read, word-by-word, spelling. The drill code
    // takes currentIndex()+1 as the page number, so word-by-word must be index 2 (page 3) and
    // spelling index 3 (page 4).
    sPageControl1 = named(new QStackedWidget(this), "sPageControl1");
    sTabSheet1 = buildBrowsePage();
    sTabSheet2 = buildFollowReadPage();
    sTabSheet3 = buildWordByWordPage();
    sTabSheet4 = buildSpellingPage();
    for (QWidget *page : {sTabSheet1, sTabSheet2, sTabSheet3, sTabSheet4})
        sPageControl1->addWidget(page);
    root->addWidget(sPageControl1, 1);

    // connectControls comes last because it refers to widgets created by all the builders above.
    CnHintWindow1 = new BalloonHint(this);
    CnHintWindow1->setObjectName(QStringLiteral("CnHintWindow1"));
    connectControls();
}

// Builds a two-row grid: the pronunciation and speed settings on row 0, and the content and lesson
// choice on row 1.
void TWordFrame01::buildOptions()
{
    auto *p = named(panel(this), "sPanel1");
    sPanel1 = p;
    auto *grid = new QGridLayout(p);
    grid->setContentsMargins(10, 6, 5, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);

    // The pronunciation count runs from 1 to 99 and the interval from 1 to 9.
    sSpinEdit1 = named(new QSpinBox(p), "sSpinEdit1");
    sSpinEdit1->setRange(1, 99);
    sSpinEdit1->setMinimumWidth(60);
    sSpinEdit1->setAccessibleName(QStringLiteral("发音次数"));
    sSpinEdit2 = named(new QSpinBox(p), "sSpinEdit2");
    sSpinEdit2->setRange(1, 9);
    sSpinEdit2->setMinimumWidth(60);
    sSpinEdit2->setAccessibleName(QStringLiteral("间隔时间"));
    // The speed slider is centred on 0 and moves one step per arrow key and 5 per page step, with
    // a tick every 5.
    sTrackBar1 = named(new QSlider(Qt::Horizontal, p), "sTrackBar1");
    sTrackBar1->setRange(-50, 50);
    sTrackBar1->setPageStep(5);
    sTrackBar1->setSingleStep(1);
    sTrackBar1->setTickInterval(5);
    sTrackBar1->setTickPosition(QSlider::TicksBelow);
    sTrackBar1->setMinimumWidth(140);
    sTrackBar1->setAccessibleName(QStringLiteral("朗读速度"));
    sCheckBox2 = named(new QCheckBox(QStringLiteral("关闭声音"), p), "sCheckBox2");
    sCheckBox1 = named(new QCheckBox(QStringLiteral("随机顺序"), p), "sCheckBox1");

    // QLabel has no click signal, so the lesson label is styled like a link and takes focus, and
    // this frame's event filter handles its input.
    SelLessonLabel = named(new QLabel(p), "SelLessonLabel");
    SelLessonLabel->setFont(chineseFont(11, true));
    SelLessonLabel->setCursor(Qt::PointingHandCursor);
    SelLessonLabel->setFocusPolicy(Qt::StrongFocus);
    SelLessonLabel->setToolTip(QStringLiteral("点击这里，选择学习课程！"));
    SelLessonLabel->setAccessibleName(QStringLiteral("学习课程"));
    SelLessonLabel->setStyleSheet(
        QStringLiteral("QLabel { color: palette(highlight); text-decoration: underline; }"));
    SelLessonLabel->installEventFilter(this);
    sComboBox1 = named(new QComboBox(p), "sComboBox1");
    sComboBox1->setMinimumWidth(110);
    sComboBox1->setAccessibleName(QStringLiteral("学习内容"));

    // Buddies let each caption pass focus to its control; the lesson caption has none because its
    // target is a label.
    auto *l1 = caption(QStringLiteral("发音次数:"), p);
    l1->setBuddy(sSpinEdit1);
    auto *l2 = caption(QStringLiteral("间隔时间:"), p);
    l2->setBuddy(sSpinEdit2);
    auto *l3 = caption(QStringLiteral("朗读速度"), p);
    l3->setBuddy(sTrackBar1);
    auto *l4 = caption(QStringLiteral("学习课程:"), p);
    auto *l5 = caption(QStringLiteral("学习内容:"), p);
    l5->setBuddy(sComboBox1);

    grid->addWidget(l1, 0, 0);
    grid->addWidget(sSpinEdit1, 0, 1);
    grid->addWidget(l2, 0, 2);
    grid->addWidget(sSpinEdit2, 0, 3);
    grid->addWidget(l3, 0, 4);
    // The speed slider spans two columns, 5 and 6.
    grid->addWidget(sTrackBar1, 0, 5, 1, 2);
    grid->addWidget(sCheckBox2, 0, 7);
    grid->addWidget(sCheckBox1, 0, 8);
    grid->addWidget(l5, 1, 0);
    grid->addWidget(sComboBox1, 1, 1, 1, 3);
    grid->addWidget(l4, 1, 4);
    // The lesson label runs to the panel's right edge (5 px margin).
    grid->addWidget(SelLessonLabel, 1, 5, 1, 4);
    // Column 6 absorbs any spare width, so the controls to its left keep their size.
    grid->setColumnStretch(6, 1);
    // The panel itself is also watched by this frame's event filter.
    p->installEventFilter(this);
}

// A table of (member pointer, object name, caption) drives the loop, which writes each new button
// back through its member pointer.
void TWordFrame01::buildModeButtons()
{
    const struct
    {
        QToolButton **button;
        const char *name;
        QString text;
    } modes[] = {
        {&sSpeedButton1, "sSpeedButton1", QStringLiteral("浏览记忆")},
        {&sSpeedButton2, "sSpeedButton2", QStringLiteral("跟读记忆")},
        {&sSpeedButton3, "sSpeedButton3", QStringLiteral("逐词记忆")},
        {&sSpeedButton4, "sSpeedButton4", QStringLiteral("拼写记忆")},
    };
    int mode = 1;
    for (const auto &m : modes) {
        auto *b = named(new QToolButton(this), m.name);
        b->setText(m.text);
        b->setFont(chineseFont(13, true));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setIconSize(QSize(36, 36));
        b->setMinimumHeight(52);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        b->setFocusPolicy(Qt::StrongFocus);
        // The "mode" property numbers the buttons 1 to 4 in table order.
        b->setProperty("mode", mode++);
        *m.button = b;
    }
    // Called only after all four button pointers are assigned.
    setModeImages(0);
}

// Builds the browse page: the word and meaning display, a row of playback buttons, then the word
// table taking the remaining height.
QWidget *TWordFrame01::buildBrowsePage()
{
    auto *page = named(new QWidget, "sTabSheet1");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(6);

    auto *display = panel(page);
    auto *dv = new QVBoxLayout(display);
    dv->setContentsMargins(12, 8, 12, 8);
    LL_DispLabel = wordLabel("LL_DispLabel", 30, display);
    LL_DispLabel->setMinimumHeight(64);
    LL_ChineseLabel = chineseLabel("LL_ChineseLabel", 18, display);
    LL_ChineseLabel->setMinimumHeight(40);
    // Both display labels are watched by this frame's event filter.
    LL_DispLabel->installEventFilter(this);
    LL_ChineseLabel->installEventFilter(this);
    dv->addWidget(LL_DispLabel);
    dv->addWidget(LL_ChineseLabel);
    v->addWidget(display);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    LL_JSPanel = countPanel("LL_JSPanel", QString(), page);
    sBitBtn1 = textButton("sBitBtn1", QStringLiteral("播 放"), page);
    sBitBtn1->setIcon(page->style()->standardIcon(QStyle::SP_MediaPlay));
    sBitBtn2 = textButton("sBitBtn2", QStringLiteral("暂 停"), page);
    sBitBtn2->setIcon(page->style()->standardIcon(QStyle::SP_MediaPause));
    // Pause starts hidden; only play is visible at first.
    sBitBtn2->hide();
    sBitBtn3 = textButton("sBitBtn3", QStringLiteral("停 止"), page);
    sBitBtn3->setIcon(page->style()->standardIcon(QStyle::SP_MediaStop));
    sBitBtn4 = textButton("sBitBtn4", QStringLiteral("上一个"), page);
    sBitBtn4->setIcon(page->style()->standardIcon(QStyle::SP_MediaSkipBackward));
    sBitBtn5 = textButton("sBitBtn5", QStringLiteral("下一个"), page);
    sBitBtn5->setIcon(page->style()->standardIcon(QStyle::SP_MediaSkipForward));
    sSpeedButton5 = named(new QToolButton(page), "sSpeedButton5");
    sSpeedButton5->setText(QStringLiteral("全屏"));
    sSpeedButton5->setFont(chineseFont(11));
    sSpeedButton5->setMinimumSize(72, 34);
    sSpeedButton5->setFocusPolicy(Qt::StrongFocus);
    sSpeedButton5->setVisible(false); // shown once the program has its full-screen window
    buttons->addWidget(LL_JSPanel);
    buttons->addStretch(1);
    // Each pointer is cast to QWidget because a braced list needs a single element type.
    for (QWidget *b : {static_cast<QWidget *>(sBitBtn1), static_cast<QWidget *>(sBitBtn2),
                       static_cast<QWidget *>(sBitBtn3), static_cast<QWidget *>(sBitBtn4),
                       static_cast<QWidget *>(sBitBtn5), static_cast<QWidget *>(sSpeedButton5)})
        buttons->addWidget(b);
    v->addLayout(buttons);

    // The table is read-only and selects one whole row at a time, with a row number header and
    // 28-px rows.
    DBGridEh1 = named(new QTableView(page), "DBGridEh1");
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridEh1->setAlternatingRowColors(true);
    DBGridEh1->verticalHeader()->setVisible(true);
    DBGridEh1->verticalHeader()->setDefaultSectionSize(28);
    DBGridEh1->horizontalHeader()->setStretchLastSection(false);
    DBGridEh1->setAccessibleName(QStringLiteral("单词列表"));
    DBGridEh1->installEventFilter(this);
    v->addWidget(DBGridEh1, 1);
    return page;
}

// Builds the follow-read page: the word area and move buttons on the left (stretch 3) and the
// recording panel on the right (stretch 2).
QWidget *TWordFrame01::buildFollowReadPage()
{
    auto *page = named(new QWidget, "sTabSheet2");
    auto *h = new QHBoxLayout(page);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(8);

    // Word area: word and romanisation, meaning, neighbours.
    auto *left = new QVBoxLayout;
    GD_WordArea = named(panel(page), "GD_WordArea");
    auto *area = new QVBoxLayout(GD_WordArea);
    area->setContentsMargins(12, 8, 12, 8);
    auto *wordPanel = named(new QWidget(GD_WordArea), "GD_WordArea_WordPanel");
    auto *wp = new QVBoxLayout(wordPanel);
    wp->setContentsMargins(0, 0, 0, 0);
    auto *top = new QHBoxLayout;
    GD_JSLabel = countPanel("GD_JSLabel", QString(), wordPanel);
    Image1 = named(new QLabel(wordPanel), "Image1");
    Image1->setPixmap(markPicture(32));
    Image1->setToolTip(QStringLiteral("已跟读"));
    Image1->setAccessibleName(QStringLiteral("已跟读"));
    // The "已跟读" mark starts hidden.
    Image1->hide();
    top->addWidget(GD_JSLabel);
    top->addStretch(1);
    top->addWidget(Image1);
    wp->addLayout(top);
    GD_DispLabel = wordLabel("GD_DispLabel", 30, wordPanel);
    GD_RomanLabel = wordLabel("GD_RomanLabel", 14, wordPanel);
    // wordLabel gives centring, wrapping and no text interaction; its Japanese font is then
    // replaced with a 14-pt Chinese font for the romanisation.
    GD_RomanLabel->setFont(chineseFont(14));
    wp->addWidget(GD_DispLabel, 1);
    wp->addWidget(GD_RomanLabel);
    auto *meaningPanel = named(new QWidget(GD_WordArea), "GD_WordArea_MeaningPanel");
    auto *mp = new QVBoxLayout(meaningPanel);
    mp->setContentsMargins(0, 0, 0, 0);
    GD_ChineseLabel = chineseLabel("GD_ChineseLabel", 18, meaningPanel);
    mp->addWidget(GD_ChineseLabel);
    area->addWidget(wordPanel);
    area->addWidget(meaningPanel);
    auto *neighbours = new QGridLayout;
    GD_YiXueLabel = wordLabel("GD_YiXueLabel", 13, GD_WordArea);
    GD_WeiXueLabel = wordLabel("GD_WeiXueLabel", 13, GD_WordArea);
    GD_YiXueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    GD_WeiXueLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    neighbours->addWidget(caption(QStringLiteral("上一个："), GD_WordArea), 0, 0);
    neighbours->addWidget(GD_YiXueLabel, 0, 1);
    neighbours->addWidget(caption(QStringLiteral("下一个："), GD_WordArea), 0, 2);
    neighbours->addWidget(GD_WeiXueLabel, 0, 3);
    // "上一个：" word on the left, "下一个：" word on the right, each caption beside its word.
    neighbours->setColumnStretch(1, 1);
    // Only column 1 stretches, so the "下一个：" caption and its word stay at their natural width on
    // the right.
    neighbours->setColumnStretch(3, 0);
    area->addLayout(neighbours);
    area->addStretch(1);
    // The whole word area is watched by this frame's event filter.
    GD_WordArea->installEventFilter(this);
    left->addWidget(GD_WordArea, 1);

    auto *moves = new QHBoxLayout;
    // The move buttons use the style's standard arrow icons; pictureButton makes each hint its
    // accessible name as well.
    sSpeedButton15 = pictureButton("sSpeedButton15", page->style()->standardIcon(QStyle::SP_ArrowLeft),
                                   QStringLiteral("上一个"), page);
    sSpeedButton16 = pictureButton("sSpeedButton16", page->style()->standardIcon(QStyle::SP_ArrowRight),
                                   QStringLiteral("下一个"), page);
    sSpeedButton17 =
        pictureButton("sSpeedButton17", QIcon(markPicture(28)), QStringLiteral("标记，已跟读"), page);
    sBitBtn7 = textButton("sBitBtn7", QStringLiteral("发 音"), page);
    sBitBtn7->setIcon(page->style()->standardIcon(QStyle::SP_MediaVolume));
    moves->addStretch(1);
    moves->addWidget(sSpeedButton15);
    moves->addWidget(sBitBtn7);
    moves->addWidget(sSpeedButton16);
    // Extra space separates the mark button from the move and pronounce group.
    moves->addSpacing(16);
    moves->addWidget(sSpeedButton17);
    moves->addStretch(1);
    left->addLayout(moves);
    h->addLayout(left, 3);

    // Recording panel.
    auto *rec = named(panel(page), "GD_RecordPanel");
    // A two-column grid: device and source choices span both columns, then the spectrum panel and
    // the volume slider share a row, with the record and playback buttons below.
    auto *rv = new QGridLayout(rec);
    rv->setContentsMargins(10, 8, 10, 8);
    ComboInputDevices = named(new QComboBox(rec), "ComboInputDevices");
    ComboInputChannels = named(new QComboBox(rec), "ComboInputChannels");
    ComboInputDevices->setMinimumWidth(150);
    auto *ld = caption(QStringLiteral("录音设备:"), rec);
    ld->setBuddy(ComboInputDevices);
    auto *lc = caption(QStringLiteral("音源选择:"), rec);
    lc->setBuddy(ComboInputChannels);
    SliderVolume1 = named(new QSlider(Qt::Vertical, rec), "SliderVolume1");
    SliderVolume1->setRange(0, 100);
    SliderVolume1->setTickInterval(10);
    SliderVolume1->setTickPosition(QSlider::TicksBothSides);
    // Inverted: the top is volume 100, position 0.
    SliderVolume1->setInvertedAppearance(true);
    // Controls are inverted along with the appearance, so keys and the wheel move the handle in
    // the same direction it is drawn.
    SliderVolume1->setInvertedControls(true);
    SliderVolume1->setAccessibleName(QStringLiteral("音 量"));
    sPanel_SpectrumDisp = named(new QFrame(rec), "sPanel_SpectrumDisp");
    // The member is assigned from a QFrame, so it is cast back to set the frame shape and shadow.
    static_cast<QFrame *>(sPanel_SpectrumDisp)->setFrameShape(QFrame::StyledPanel);
    static_cast<QFrame *>(sPanel_SpectrumDisp)->setFrameShadow(QFrame::Sunken);
    sPanel_SpectrumDisp->setMinimumSize(160, 90);
    // answerButton provides the focus policy and text-only style; the font and size are then
    // reduced to match the text buttons.
    sSpeedButton13 = answerButton("sSpeedButton13", QStringLiteral("录 音"), rec);
    sSpeedButton13->setFont(chineseFont(11));
    sSpeedButton13->setMinimumSize(88, 34);
    sSpeedButton14 = answerButton("sSpeedButton14", QStringLiteral("试 听"), rec);
    sSpeedButton14->setFont(chineseFont(11));
    sSpeedButton14->setMinimumSize(88, 34);
    rv->addWidget(ld, 0, 0, 1, 2);
    rv->addWidget(ComboInputDevices, 1, 0, 1, 2);
    rv->addWidget(lc, 2, 0, 1, 2);
    rv->addWidget(ComboInputChannels, 3, 0, 1, 2);
    rv->addWidget(sPanel_SpectrumDisp, 4, 0);
    auto *vol = new QVBoxLayout;
    vol->addWidget(caption(QStringLiteral("音 量"), rec), 0, Qt::AlignHCenter);
    vol->addWidget(SliderVolume1, 1, Qt::AlignHCenter);
    rv->addLayout(vol, 4, 1);
    auto *rb = new QHBoxLayout;
    rb->addWidget(sSpeedButton13);
    rb->addWidget(sSpeedButton14);
    rv->addLayout(rb, 5, 0, 1, 2);
    // Row 4, with the spectrum and the volume slider, takes the spare height, and column 0 takes
    // the spare width.
    rv->setRowStretch(4, 1);
    rv->setColumnStretch(0, 1);
    h->addWidget(rec, 2);
    return page;
}

namespace {

// The hint-level radio buttons of a drill page.
QHBoxLayout *hintLevels(QWidget *parent, QRadioButton **b1, QRadioButton **b2, QRadioButton **b3,
                        const char *n1, const char *n2, const char *n3)
{
    // The group makes the three choices exclusive and gives them ids 1 to 3, matching the levels
    // that hintLevel returns by position.
    auto *row = new QHBoxLayout;
    auto *group = new QButtonGroup(parent);
    *b1 = named(new QRadioButton(QStringLiteral("单词认知"), parent), n1);
    *b2 = named(new QRadioButton(QStringLiteral("词义认知"), parent), n2);
    *b3 = named(new QRadioButton(QStringLiteral("听力认知"), parent), n3);
    int id = 1;
    for (QRadioButton *b : {*b1, *b2, *b3}) {
        b->setFont(chineseFont(11));
        group->addButton(b, id++);
        row->addWidget(b);
    }
    // The trailing stretch leaves room for the count panels the caller adds to the same row.
    row->addStretch(1);
    return row;
}

// Word panel (word, romanisation) and meaning panel of a drill page's word area.
QWidget *drillWordArea(QWidget *page, const char *name, QLabel **word, QLabel **roma, QLabel **meaning,
                       const char *wn, const char *rn, const char *mn)
{
    // Builds a framed area with a word panel above a meaning panel; the panels are named after the
    // area, for example "ZC_WordArea_WordPanel".
    auto *area = named(new QFrame(page), name);
    static_cast<QFrame *>(area)->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(area);
    v->setContentsMargins(12, 8, 12, 8);
    auto *wordPanel = new QWidget(area);
    wordPanel->setObjectName(QString::fromLatin1(name) + QStringLiteral("_WordPanel"));
    auto *wp = new QVBoxLayout(wordPanel);
    wp->setContentsMargins(0, 0, 0, 0);
    *word = wordLabel(wn, 30, wordPanel);
    *roma = wordLabel(rn, 14, wordPanel);
    (*roma)->setFont(chineseFont(14));
    // The word gets stretch 1 inside its panel, so the romanisation stays at its natural height
    // below it.
    wp->addWidget(*word, 1);
    wp->addWidget(*roma);
    auto *meaningPanel = new QWidget(area);
    meaningPanel->setObjectName(QString::fromLatin1(name) + QStringLiteral("_MeaningPanel"));
    auto *mp = new QVBoxLayout(meaningPanel);
    mp->setContentsMargins(0, 0, 0, 0);
    *meaning = chineseLabel(mn, 18, meaningPanel);
    mp->addWidget(*meaning);
    v->addWidget(wordPanel);
    v->addWidget(meaningPanel);
    // The stretch keeps both panels at the top of the area.
    v->addStretch(1);
    return area;
}

} // namespace

// Builds the word-by-word page: the hint levels and counts, the word area, the prompt line, then
// the answer-button stack with a pronounce button.
QWidget *TWordFrame01::buildWordByWordPage()
{
    auto *page = named(new QWidget, "sTabSheet3");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *top = hintLevels(page, &ZC_sRadioButton1, &ZC_sRadioButton2, &ZC_sRadioButton3, "ZC_sRadioButton1",
                           "ZC_sRadioButton2", "ZC_sRadioButton3");
    ZC_JSLabel = countPanel("ZC_JSLabel", QStringLiteral("完成:"), page);
    ZC_RecCount_Label = countPanel("ZC_RecCount_Label", QStringLiteral("总共:"), page);
    top->addWidget(ZC_JSLabel);
    top->addWidget(ZC_RecCount_Label);
    v->addLayout(top);
    ZC_WordArea = drillWordArea(page, "ZC_WordArea", &ZC_DispLabel, &ZC_RomanLabel, &ZC_ChineseLabel,
                                "ZC_DispLabel", "ZC_RomanLabel", "ZC_ChineseLabel");
    // The word area is watched by this frame's event filter.
    ZC_WordArea->installEventFilter(this);
    v->addWidget(ZC_WordArea, 1);
    // The prompt text is set entirely by the drill code, for example the question with the seconds
    // left.
    sLabel7 = named(new QLabel(page), "sLabel7");
    sLabel7->setFont(chineseFont(13));
    sLabel7->setMinimumHeight(30);
    v->addWidget(sLabel7);

    auto *bottom = new QHBoxLayout;
    sPageControl2 = named(new QStackedWidget(page), "sPageControl2");
    // Each call reparents the given buttons into a new row widget and appends it to the stack. The
    // call order decides the indices the drill code switches between: 0 is 记得/不记得, 1 is 正确/错误 and
    // 2 is 下一个.
    const auto answerPage = [this](std::initializer_list<QToolButton *> buttons) {
        auto *w = new QWidget;
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(16);
        h->addStretch(1);
        for (QToolButton *b : buttons) {
            b->setParent(w);
            h->addWidget(b);
        }
        h->addStretch(1);
        sPageControl2->addWidget(w);
    };
    sSpeedButton6 = answerButton("sSpeedButton6", QStringLiteral("记 得"), page);
    sSpeedButton7 = answerButton("sSpeedButton7", QStringLiteral("不记得"), page);
    sSpeedButton8 = answerButton("sSpeedButton8", QStringLiteral("正 确"), page);
    sSpeedButton9 = answerButton("sSpeedButton9", QStringLiteral("错 误"), page);
    sSpeedButton10 = answerButton("sSpeedButton10", QStringLiteral("下一个"), page);
    answerPage({sSpeedButton6, sSpeedButton7});
    answerPage({sSpeedButton8, sSpeedButton9});
    answerPage({sSpeedButton10});
    // The pronounce button sits outside the stack, so it stays visible whichever answer page is
    // shown.
    sSpeedButton11 = textButton("sSpeedButton11", QStringLiteral("发 音"), page);
    sSpeedButton11->setIcon(page->style()->standardIcon(QStyle::SP_MediaVolume));
    bottom->addWidget(sPageControl2, 1);
    bottom->addWidget(sSpeedButton11);
    v->addLayout(bottom);
    return page;
}

// Builds the spelling page: the same hint levels, counts and word area as the word-by-word page,
// with a typing row below.
QWidget *TWordFrame01::buildSpellingPage()
{
    auto *page = named(new QWidget, "sTabSheet4");
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(8);
    auto *top = hintLevels(page, &PX_sRadioButton1, &PX_sRadioButton2, &PX_sRadioButton3, "PX_sRadioButton1",
                           "PX_sRadioButton2", "PX_sRadioButton3");
    PX_JSLabel = countPanel("PX_JSLabel", QStringLiteral("完成:"), page);
    PX_RecCount_Label = countPanel("PX_RecCount_Label", QStringLiteral("总共:"), page);
    top->addWidget(PX_JSLabel);
    top->addWidget(PX_RecCount_Label);
    v->addLayout(top);
    PX_WordArea = drillWordArea(page, "PX_WordArea", &PX_DispLabel, &PX_RomanLabel, &PX_ChineseLabel,
                                "PX_DispLabel", "PX_RomanLabel", "PX_ChineseLabel");
    PX_WordArea->installEventFilter(this);
    v->addWidget(PX_WordArea, 1);

    auto *answer = new QHBoxLayout;
    answer->setSpacing(10);
    auto *prompt = caption(QStringLiteral("请输入单词："), page);
    // The answer box uses a 20-pt Japanese font so the typed word matches the word display.
    sEdit1 = named(new QLineEdit(page), "sEdit1");
    sEdit1->setFont(japaneseFont(20));
    sEdit1->setMinimumHeight(44);
    sEdit1->setAccessibleName(QStringLiteral("请输入单词"));
    prompt->setBuddy(sEdit1);
    // The event filter on the answer box lets this frame see its key events.
    sEdit1->installEventFilter(this);
    Image2 = named(new QLabel(page), "Image2");
    // The fixed size stops the row from shifting when the result picture appears or is cleared.
    Image2->setFixedSize(60, 60);
    Image2->setAlignment(Qt::AlignCenter);
    sSpeedButton12 = textButton("sSpeedButton12", QStringLiteral("发 音"), page);
    sSpeedButton12->setIcon(page->style()->standardIcon(QStyle::SP_MediaVolume));
    answer->addWidget(prompt);
    answer->addWidget(sEdit1, 1);
    answer->addWidget(Image2);
    answer->addWidget(sSpeedButton12);
    v->addLayout(answer);
    return page;
}

} // namespace hoshi::words
