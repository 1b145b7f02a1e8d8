#pragma once
// Fonts of the reading tools: Japanese in the Japanese glyph forms, Chinese in the Song face
// (serif) or the plain face, so that neither is drawn with the other's glyphs.

#include <QFont>

namespace hoshi::reading {

QFont japaneseFont(int pointSize, bool bold = false);
QFont chineseSongFont(int pointSize, bool bold = false);
QFont chineseFont(int pointSize, bool bold = false);

} // namespace hoshi::reading
