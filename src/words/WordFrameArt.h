#pragma once
// Fonts and the small pictures of the word frames, drawn in code.
#include "widgets/Fonts.h"

#include <QFont>
#include <QIcon>
#include <QPixmap>

namespace hoshi::words {

// Picture of a mode button: image 0 other mode, 1 current mode, 2 learnt.
QIcon modePicture(int mode, int image);
// A mode button's picture with its own glyph (image 0 other mode, 1 current, 2 learnt).
QIcon modeGlyphPicture(const QString &glyph, int image);
// Mark of a word read aloud.
QPixmap markPicture(int size);
// Right / wrong picture of a typed answer.
QPixmap resultPicture(bool right, int size);

} // namespace hoshi::words
