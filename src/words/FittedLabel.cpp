/*
 * Shrinks a label's font one point at a time until its text fits the label's contents rect, both
 * on every new text and on every resize.
 */
#include "words/FittedLabel.h"

#include <QFontMetrics>

namespace hoshi::words {

FittedLabel::FittedLabel(const QFont &nominal, int minimumPointSize, QWidget *parent)
    : QLabel(parent), m_nominal(nominal), m_minimumPointSize(minimumPointSize)
{
    setFont(nominal);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void FittedLabel::setFittedText(const QString &text)
{
    setText(text);
    refit();
}

void FittedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    refit();
}

void FittedLabel::refit()
{
    const QRect room = contentsRect();
    const int flags = int(alignment()) | (wordWrap() ? int(Qt::TextWordWrap) : 0);
    QFont f = m_nominal;
    // With a nominal size of 20 pt and a floor of 12, sizes 20 down to 13 are measured; if none of
    // them fits, the last step leaves 12 without measuring it. A nominal size at or below the
    // floor is kept as is.
    for (int pt = m_nominal.pointSize(); pt > m_minimumPointSize; --pt) {
        f.setPointSize(pt);
        const QRect need = QFontMetrics(f).boundingRect(room, flags, text());
        if (need.width() <= room.width() && need.height() <= room.height())
            break;
        f.setPointSize(pt - 1);
    }
    if (f != font())
        setFont(f);
}

} // namespace hoshi::words
