// Draws the program's icon (the drawing of hoshi.svg) as PNG files for the hicolor theme:
//   hoshi-render-icon OUTDIR SIZE...  writes OUTDIR/SIZExSIZE/apps/hoshi.png
#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QString>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

// Both the SVG and this drawing use a 256 x 256 canvas.
QImage drawIcon(int size)
{
    // Premultiplied ARGB filled transparent, so the area outside the rounded tile stays clear.
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Maps the 256-unit canvas onto the requested size: at 48 px the factor is 0.1875, so the
    // tile's 8..248 span lands at 1.5..46.5 px.
    p.scale(size / 256.0, size / 256.0);

    QLinearGradient sky(0, 8, 0, 248);
    sky.setColorAt(0, QColor(0x35, 0x48, 0xa8));
    sky.setColorAt(1, QColor(0x18, 0x20, 0x5a));
    QPainterPath tile;
    tile.addRoundedRect(QRectF(8, 8, 240, 240), 52, 52);
    p.fillPath(tile, sky);

    QColor dot(Qt::white);
    dot.setAlphaF(0.85f);
    p.setPen(Qt::NoPen);
    p.setBrush(dot);
    p.drawEllipse(QPointF(196, 60), 10, 10);

    QPolygonF star;
    // The ten points alternate between radius 86 and 36, 36° apart, starting at -90°, which points
    // up because y grows downward. For k = 0 this gives (128, 48), the top tip.
    for (int k = 0; k < 10; ++k) {
        const double r = k % 2 == 0 ? 86 : 36;
        const double a = (-90 + 36 * k) * std::numbers::pi / 180;
        star << QPointF(128 + r * std::cos(a), 134 + r * std::sin(a));
    }
    // The 6-unit pen width is scaled along with the drawing.
    QPen outline(QColor(0xe8, 0x9f, 0x00), 6);
    outline.setJoinStyle(Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(QColor(0xff, 0xd3, 0x4d));
    p.drawPolygon(star);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        // Text that is not a number converts to 0, which the size check rejects.
        const int size = QString::fromLatin1(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "bad size: %s\n", argv[i]);
            return 2;
        }
        // The size fills both %2 slots: 48 gives OUTDIR/48x48/apps.
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(out).arg(size);
        if (!QDir().mkpath(dir) || !drawIcon(size).save(dir + QStringLiteral("/hoshi.png"))) {
            std::fprintf(stderr, "cannot write the %d px icon in %s\n", size, qPrintable(dir));
            return 1;
        }
    }
    return 0;
}
