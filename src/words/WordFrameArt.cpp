/*
 * Draws the word frames' small pictures with QPainter on transparent square pixmaps: a 48-pixel
 * mode disc with a white glyph and, for the learnt state, a ticked badge, a green rounded square
 * with a tick, and a green-tick or red-cross answer disc. One tick helper places its three points
 * as fractions of a given rectangle, so the same shape scales to a whole pixmap or to an 18-pixel
 * badge.
 */
#include "words/WordFrameArt.h"

#include <QPainter>
#include <QPainterPath>

namespace hoshi::words {

namespace {

// A new QPixmap has undefined contents, so it is filled transparent to keep everything outside the
// drawn shapes see-through.
QPixmap canvas(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

void drawCheck(QPainter &p, const QRectF &r, const QColor &colour, qreal width)
{
    QPainterPath tick;
    // The three points are fractions of `r`; on a 48-pixel square they fall at (10.56, 24.96),
    // (20.64, 34.56) and (37.44, 14.4).
    tick.moveTo(r.left() + r.width() * 0.22, r.top() + r.height() * 0.52);
    tick.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.72);
    tick.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.30);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Without clearing the brush the open path would be filled as a closed triangle in the brush
    // left by the caller.
    p.setBrush(Qt::NoBrush);
    p.drawPath(tick);
}

} // namespace

QIcon modePicture(int mode, int image)
{
    static const QString glyphs[] = {QStringLiteral("览"), QStringLiteral("读"), QStringLiteral("逐"),
                                     QStringLiteral("拼")};
    // qBound keeps the index inside the four glyphs: mode 0 or below uses the first glyph, and
    // mode 5 or above uses the last.
    return modeGlyphPicture(glyphs[qBound(1, mode, 4) - 1], image);
}

QIcon modeGlyphPicture(const QString &glyph, int image)
{
    const int size = 48;
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Images 1 and 2 have their own colours, and any other value, 0 included, gets the third.
    const QColor fill = image == 1   ? QColor(0xE8, 0x6A, 0x1C)
                        : image == 2 ? QColor(0x2E, 0x9D, 0x4E)
                                     : QColor(0x8A, 0x94, 0xA6);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The 2-pixel inset keeps the antialiased edge of the disc inside the pixmap.
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    p.setPen(Qt::white);
    p.setFont(chineseFont(15, true));
    p.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, glyph);
    if (image == 2) {
        // An 18-pixel badge at (28, 28) sits 2 pixels in from the bottom-right corner of the
        // 48-pixel disc.
        const QRectF badge(size - 20, size - 20, 18, 18);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(badge);
        // The tick uses the disc's fill colour, so it shows on the white badge.
        drawCheck(p, badge, fill, 2.5);
    }
    return QIcon(pm);
}

QPixmap markPicture(int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2E, 0x9D, 0x4E));
    // The corner radius and the tick width follow `size`: at 27 pixels the radius is 5.4 and the
    // pen is 3 wide.
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    drawCheck(p, QRectF(0, 0, size, size), Qt::white, size / 9.0);
    return pm;
}

QPixmap resultPicture(bool right, int size)
{
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(right ? QColor(0x2E, 0x9D, 0x4E) : QColor(0xD0, 0x3B, 0x2F));
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    if (right) {
        drawCheck(p, QRectF(0, 0, size, size), Qt::white, size / 9.0);
    } else {
        p.setPen(QPen(Qt::white, size / 9.0, Qt::SolidLine, Qt::RoundCap));
        // The cross runs from 32% to 68% of the side; at 30 pixels its strokes go from 9.6 to 20.4
        // on each axis.
        const qreal a = size * 0.32, b = size * 0.68;
        p.drawLine(QPointF(a, a), QPointF(b, b));
        p.drawLine(QPointF(b, a), QPointF(a, b));
    }
    return pm;
}

} // namespace hoshi::words
