#include "app/SideBar.h"

#include "widgets/ButtonActivation.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace hoshi {

namespace {

struct ButtonEntry
{
    const char *name;
    const char *caption;
    const char *glyph;
    bool hidden;
};

const QList<QList<ButtonEntry>> &groupButtons()
{
    static const QList<QList<ButtonEntry>> groups = {
        {{"BarButton1", "日语语音", "音", false},
         {"BarButton2", "日语五十音", "あ", false},
         {"BarButton3", "五十音练习", "练", false}},
        {{"BarButton1", "单词初记", "记", false},
         {"BarButton2", "单词复习", "复", false},
         {"BarButton3", "迷你单词", "迷", false},
         {"BarButton5", "单词连线", "连", false},
         {"BarButton4", "阅读课文", "读", false}},
        {{"BarButton1", "MP3制作", "♪", false},
         {"BarButton2", "语音复读", "声", false},
         {"BarButton3", "语法学习", "法", true},
         {"BarButton4", "打印卡片", "印", true}},
        {{"BarButton1", "系统设置", "设", false},
         {"BarButton2", "软件升级", "升", false},
         {"BarButton3", "学习统计", "统", false}},
        {{"BarButton1", "软件帮助", "?", false},
         {"BarButton2", "关    于", "i", false},
         {"BarButton3", "软件主页", "网", false},
         {"BarButton4", "用户反馈", "信", false}},
    };
    return groups;
}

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
    path.addRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    QLinearGradient grad(0, 0, 0, size);
    grad.setColorAt(0, color.lighter(130));
    grad.setColorAt(1, color.darker(115));
    p.fillPath(path, grad);
    QFont f(QStringLiteral("Noto Sans CJK SC"));
    f.setPixelSize(int(size * 0.58));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph);
    return QIcon(pm);
}

BarFrame::BarFrame(int group, QWidget *parent) : QScrollArea(parent), m_group(group)
{
    setObjectName(QString::fromLatin1(kFrameNames[group]));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *box = new QWidget(this);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    if (group <= 2) {
        m_radio = new QButtonGroup(this);
        m_radio->setExclusive(true);
    }
    static const QColor tileColours[] = {QColor(70, 130, 200), QColor(60, 150, 110), QColor(200, 120, 60),
                                         QColor(120, 110, 190), QColor(90, 120, 150)};
    for (const ButtonEntry &entry : groupButtons()[group]) {
        auto *b = new QToolButton(box);
        b->setObjectName(QString::fromLatin1(entry.name));
        const QString caption = QString::fromUtf8(entry.caption);
        b->setText(caption);
        b->setAccessibleName(caption.simplified());
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setIcon(glyphIcon(QString::fromUtf8(entry.glyph), tileColours[group], 38));
        b->setIconSize(QSize(38, 38));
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
        b->setVisible(!entry.hidden);
        layout->addWidget(b, 0, Qt::AlignHCenter);
        m_buttons << b;
        const QString name = b->objectName();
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

SideBar::SideBar(QWidget *parent) : QWidget(parent), m_layout(new QVBoxLayout(this))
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
        delete m_frame.data();
    }
    if (m_layout->count() && !m_layout->itemAt(m_layout->count() - 1)->spacerItem())
        m_layout->addStretch();
}

void SideBar::openGroup(int group)
{
    if (group < 0 || group >= m_headers.size())
        return;
    closeGroups();
    // Remove the trailing stretch so the frame fills the bar below its header.
    if (QLayoutItem *last = m_layout->itemAt(m_layout->count() - 1); last && last->spacerItem())
        delete m_layout->takeAt(m_layout->count() - 1);
    auto *frame = new BarFrame(group, this);
    m_layout->insertWidget(m_layout->indexOf(m_headers[group]) + 1, frame, 1);
    m_frame = frame;
    connect(frame, &BarFrame::buttonClicked, this, &SideBar::buttonClicked);
    frame->show();
    emit groupOpened(group, frame);
}

} // namespace hoshi
