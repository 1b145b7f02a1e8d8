#pragma once
// The program's fonts, set explicitly so that Japanese is drawn with Japanese glyph forms
// and Chinese with Chinese ones (the same code points differ between the two).
#include <QFont>

namespace hoshi {

QFont japaneseFont(int pointSize, bool bold = false);
QFont chineseFont(int pointSize, bool bold = false);
// The Song (serif) face for Chinese, falling back to the plain face.
QFont chineseSongFont(int pointSize, bool bold = false);

} // namespace hoshi
