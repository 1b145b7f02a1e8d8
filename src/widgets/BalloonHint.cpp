#include "widgets/BalloonHint.h"

#include <QLabel>
#include <QVBoxLayout>

namespace hoshi {

BalloonHint::BalloonHint(QWidget *parent)
    : QFrame(parent, Qt::ToolTip | Qt::FramelessWindowHint), m_title(new QLabel(this)),
      m_text(new QLabel(this))
{
    setObjectName(QStringLiteral("CnHintWindow1"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::ToolTipBase);
    setForegroundRole(QPalette::ToolTipText);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_text->setWordWrap(true);
    m_text->setMaximumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->addWidget(m_title);
    layout->addWidget(m_text);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

void BalloonHint::showHint(const QPoint &globalPos, const QString &title, const QString &text, int timeoutMs)
{
    m_title->setText(title);
    m_text->setText(text);
    setAccessibleName(title);
    setAccessibleDescription(text);
    adjustSize();
    move(globalPos);
    show();
    raise();
    m_hideTimer.start(timeoutMs);
}

QString BalloonHint::title() const
{
    return m_title->text();
}
QString BalloonHint::text() const
{
    return m_text->text();
}

} // namespace hoshi
