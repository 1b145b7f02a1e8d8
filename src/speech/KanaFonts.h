#pragma once
// Fonts and the kana pictures of the speech tools.
#include "widgets/Fonts.h"

#include <QFont>
#include <QIcon>

namespace hoshi::speech {

// A chart button's picture: the hiragana above the katakana, separated by a rule.
QIcon kanaPicture(const QString &hiragana, const QString &katakana, bool wide);

} // namespace hoshi::speech
