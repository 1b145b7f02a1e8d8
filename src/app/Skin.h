#pragma once
#include <QColor>
#include <QPalette>

namespace hoshi {

// The five colour presets of the skin: a base palette tinted by hue offset and saturation,
// the shadow colour of the start page's title and the glyph colour of the preset's button.
struct SkinPreset
{
    int saturation;
    int hueOffset;
    QColor titleShadow;
    QColor buttonGlyph;
};

// nullptr for a value outside 0..4.
const SkinPreset *skinPreset(int skinColor);

// The program palette for a tint (saturation 0..100, hue offset 0..359).
QPalette tintedPalette(int saturation, int hueOffset);

// Applies the tint of a preset to the whole program; a value outside 0..4 changes nothing.
// Returns whether it applied.
bool applySkinTint(int skinColor);

// The preset applied last (0 at start).
int currentSkinColor();

} // namespace hoshi
