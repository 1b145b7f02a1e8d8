/*
 * Shows the stored full text cut with "…" to the label's current width, and redoes the cut on each
 * new text and each resize.
 */
#include "export/ElidedLabel.h"

namespace hoshi::exporter {

ElidedLabel::ElidedLabel(QWidget *parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    // With the width policy Ignored, the layout may make the label narrower than its text; elide()
    // then shortens the shown copy instead of the label growing.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void ElidedLabel::setFullText(const QString &text, const QString &accessibleWhenEmpty)
{
    m_fullText = text;
    setToolTip(text);
    setAccessibleName(text.isEmpty() ? accessibleWhenEmpty : text);
    elide();
}

QSize ElidedLabel::minimumSizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(QStringLiteral("……")), fontMetrics().height());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    setText(fontMetrics().elidedText(m_fullText, Qt::ElideRight, contentsRect().width()));
}

} // namespace hoshi::exporter
