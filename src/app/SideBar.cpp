/*
 * The side bar: five header buttons in a column, and below it at most one open group frame, built
 * on demand from the shell's tools for that group. Opening a group deletes the previous frame and
 * removes the trailing stretch so the new frame takes the free height. Closing deletes the frame
 * and puts the stretch back. Clicks in a frame are forwarded through SideBar::buttonClicked with
 * the group and button object name, and glyphIcon draws the pictures for headers and tool buttons.
 */
#include "app/SideBar.h"

#include "app/Shell.h"
#include "widgets/ButtonActivation.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi {

namespace {

// Indexed by group. A BarFrame's group must be in 0..4 for this table and tileColours, and group
// 4's frame is named BarFrame6.
const char *const kFrameNames[] = {"BarFrame1", "BarFrame2", "BarFrame3", "BarFrame4", "BarFrame6"};
const char *const kHeaderGlyphs[] = {"あ", "単", "語", "设", "?"};

} // namespace

QIcon glyphIcon(const QString &glyph, const QColor &color, int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The 1 px inset keeps the antialiased edge inside the pixmap. The corner radius is a fifth of
    // the size: 38 gives 7.6 px.
    path.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QLinearGradient grad(0, 0, 0, size);
    grad.setColorAt(0, color.lighter(130));
    grad.setColorAt(1, color.darker(115));
    p.fillPath(path, grad);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    // The glyph is 58% of the tile: int(38 × 0.58) = 22 px.
    f.setPixelSize(int(size * 0.58));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

BarFrame::BarFrame(int group, const Shell &shell, QWidget *parent) : QScrollArea(parent), m_group(group)
{
    setObjectName(QString::fromLatin1(kFrameNames[group]));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    // Only groups 0 to 2 get an exclusive group. In groups 3 and 4 the buttons stay uncheckable,
    // and releaseButtons returns at once.
    if (group <= 2) {
        m_radio = new QButtonGroup(this);
        m_radio->setExclusive(true);
    }
    static const QColor tileColours[] = {QColor(70, 130, 200), QColor(60, 150, 110), QColor(200, 120, 60),
                                         QColor(120, 110, 190), QColor(90, 120, 150)};
    for (const Tool *tool : shell.barTools(group)) {
        auto *b = new QToolButton(box);
        b->setObjectName(tool->slot.button);
        const QString &caption = tool->caption;
        b->setText(caption);
        b->setAccessibleName(caption.simplified());
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setIcon(glyphIcon(tool->glyph, tileColours[group], 38));
        b->setIconSize(QSize(38, 38));
        // Group 1 buttons are 70 px high, all others 75 px.
        b->setFixedSize(178, group == 1 ? 70 : 75);
        b->setCursor(Qt::PointingHandCursor);
        b->setFocusPolicy(Qt::StrongFocus);
        QFont f = b->font();
        f.setPixelSize(14);
        b->setFont(f);
        if (m_radio) {
            b->setCheckable(true);
            m_radio->addButton(b);
        }
        // A hidden tool still gets a button, listed in m_buttons and the radio group and found by
        // button(name), only not shown.
        b->setVisible(!tool->hidden);
        layout->addWidget(b, 0, Qt::AlignHCenter);
        m_buttons << b;
        const QString name = b->objectName();
        // The name is captured by value, so the emitted signal does not depend on the button's
        // later state.
        onActivated(b, this, [this, name] { emit buttonClicked(m_group, name); });
    }
    layout->addStretch();
    setWidget(box);
}

QToolButton *BarFrame::button(const QString &name) const
{
    for (auto *b : m_buttons)
        if (b->objectName() == name)
            return b;
    return nullptr;
}

void BarFrame::releaseButtons()
{
    if (!m_radio)
        return;
    // An exclusive QButtonGroup will not uncheck its checked button. Exclusivity is turned off to
    // clear all buttons, then restored.
    m_radio->setExclusive(false);
    for (auto *b : m_buttons)
        b->setChecked(false);
    m_radio->setExclusive(true);
}

QStringList SideBar::groupCaptions()
{
    return {QStringLiteral("日语发音"), QStringLiteral("单词课文"), QStringLiteral("语音语法"),
            QStringLiteral("系统设置"), QStringLiteral("软件帮助")};
}

SideBar::SideBar(const Shell &shell, QWidget *parent)
    : QWidget(parent), m_shell(shell), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("sFrameLookBar1"));
    setFixedWidth(188);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(1);
    const QStringList captions = groupCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        auto *h = new QToolButton(this);
        h->setObjectName(QStringLiteral("GroupHeader%1").arg(i));
        h->setText(captions[i]);
        h->setAccessibleName(captions[i]);
        h->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        h->setIcon(glyphIcon(QString::fromUtf8(kHeaderGlyphs[i]), QColor(50, 100, 170), 32));
        h->setIconSize(QSize(32, 32));
        h->setFixedHeight(42);
        h->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        QFont f = h->font();
        f.setPixelSize(16);
        f.setBold(true);
        h->setFont(f);
        m_layout->addWidget(h);
        m_headers << h;
        // headerClicked is emitted before the state changes. A click on the open group's header
        // closes it; any other header opens its group, which closes the open one.
        connect(h, &QToolButton::clicked, this, [this, i] {
            emit headerClicked(i);
            if (openGroup() == i)
                closeGroups();
            else
                openGroup(i);
        });
    }
    m_layout->addStretch();
}

void SideBar::closeGroups()
{
    if (m_frame) {
        m_layout->removeWidget(m_frame);
        // m_frame is a QPointer, so it becomes null here, and openGroup() then returns -1.
        delete m_frame.data();
    }
    // The stretch is added only when the last item is not already a spacer, so repeated closes do
    // not stack stretches.
    if (m_layout->count() && !m_layout->itemAt(m_layout->count() - 1)->spacerItem())
        m_layout->addStretch();
}

void SideBar::openGroup(int group)
{
    // An out-of-range group leaves the bar as it is, without closing the open frame.
    if (group < 0 || group >= m_headers.size())
        return;
    closeGroups();
    // Remove the trailing stretch so the frame fills the bar below its header.
    if (QLayoutItem *last = m_layout->itemAt(m_layout->count() - 1); last && last->spacerItem())
        delete m_layout->takeAt(m_layout->count() - 1);
    auto *frame = new BarFrame(group, m_shell, this);
    // The frame goes right after its header with stretch 1. With group 2's header at index 2, the
    // frame lands at index 3 and pushes headers 3 and 4 to the bottom.
    m_layout->insertWidget(m_layout->indexOf(m_headers[group]) + 1, frame, 1);
    m_frame = frame;
    connect(frame, &BarFrame::buttonClicked, this, &SideBar::buttonClicked);
    frame->show();
    emit groupOpened(group, frame);
}

} // namespace hoshi
