/*
 * Paints a chart button's picture twice, once for the normal icon mode and once for the disabled
 * mode, and returns both in one QIcon. The hiragana fills the top half and the katakana the bottom
 * half, with a grey rule at the midline between them. Normal mode uses dark ink and disabled mode
 * a lighter grey.
 */
#include "speech/KanaFonts.h"

#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace hoshi::speech {

QIcon kanaPicture(const QString &hiragana, const QString &katakana, bool wide)
{
    // The wide picture is 64×48 and the narrow one 44×34. Both take slightly larger fonts when
    // wide.
    const QSize size = wide ? QSize(64, 48) : QSize(44, 34);
    QIcon icon;
    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
        // The pixmap has twice the logical size and a device pixel ratio of 2, so a 44×34 picture
        // is painted on 88×68 pixels and all drawing below stays in logical units.
        QPixmap picture(size * 2);
        picture.setDevicePixelRatio(2.0);
        picture.fill(Qt::transparent);
        QPainter p(&picture);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QColor ink = mode == QIcon::Normal ? QColor(0x20, 0x20, 0x20) : QColor(0x90, 0x90, 0x90);
        const int half = size.height() / 2;
        p.setPen(ink);
        p.setFont(japaneseFont(wide ? 13 : 12));
        p.drawText(QRect(0, 0, size.width(), half), Qt::AlignCenter, hiragana);
        p.setPen(QColor(0xa0, 0xa0, 0xa0));
        p.drawLine(4, half, size.width() - 5, half);
        p.setPen(ink);
        p.setFont(japaneseFont(wide ? 11 : 10));
        p.drawText(QRect(0, half, size.width(), size.height() - half), Qt::AlignCenter, katakana);
        p.end();
        icon.addPixmap(picture, mode);
    }
    return icon;
}

} // namespace hoshi::speech
