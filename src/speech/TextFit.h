#pragma once
#include <QFont>
#include <QSize>
#include <QString>

namespace hoshi::speech {

// The largest point size, from the font's own size down to `minimumPointSize`, at which
// `text` wrapped at word (or, in Japanese and Chinese, character) boundaries fits in `box`;
// `minimumPointSize` when even that does not fit.
int fittingPointSize(const QString &text, const QFont &font, QSize box, int minimumPointSize);

// Whether `text` in `font`, wrapped to the width of `box`, fits in it.
bool textFits(const QString &text, const QFont &font, QSize box);

} // namespace hoshi::speech
