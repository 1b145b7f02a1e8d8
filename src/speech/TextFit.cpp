/*
 * Shrinks text to a box. textFits measures the word-wrapped text, and fittingPointSize tries point
 * sizes downward from the font's own until one fits.
 */
#include "speech/TextFit.h"

#include <QFontMetrics>
#include <QRect>

namespace hoshi::speech {

bool textFits(const QString &text, const QFont &font, QSize box)
{
    if (text.isEmpty())
        return true;
    // The 100000-pixel height leaves the measuring rectangle open downward, so the height returned
    // is that of all wrapped lines, which is then compared with the box.
    const QRect bounds = QFontMetrics(font).boundingRect(QRect(0, 0, box.width(), 100000),
                                                         Qt::AlignHCenter | Qt::TextWordWrap, text);
    return bounds.width() <= box.width() && bounds.height() <= box.height();
}

int fittingPointSize(const QString &text, const QFont &font, QSize box, int minimumPointSize)
{
    QFont trial = font;
    // The loop stops before minimumPointSize, which is returned without a test; a font already at
    // or below the minimum returns the minimum at once.
    for (int size = font.pointSize(); size > minimumPointSize; --size) {
        trial.setPointSize(size);
        if (textFits(text, trial, box))
            return size;
    }
    return minimumPointSize;
}

} // namespace hoshi::speech
