/*
 * Builds fonts from explicit family lists with a size and weight; each public function only picks
 * its families.
 */
#include "widgets/Fonts.h"

#include <QStringList>

namespace hoshi {

namespace {
QFont font(const QStringList &families, int pointSize, bool bold)
{
    QFont f;
    f.setFamilies(families);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}
} // namespace

QFont japaneseFont(int pointSize, bool bold)
{
    return font({QStringLiteral("Noto Sans CJK JP")}, pointSize, bold);
}

QFont chineseFont(int pointSize, bool bold)
{
    return font({QStringLiteral("Noto Sans CJK SC")}, pointSize, bold);
}

QFont chineseSongFont(int pointSize, bool bold)
{
    // The serif family comes first, and the sans family is used when the serif one is not
    // installed.
    return font({QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")}, pointSize, bold);
}

} // namespace hoshi
