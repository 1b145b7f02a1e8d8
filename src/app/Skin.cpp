/*
 * Colour skins: five presets, each a saturation and hue offset applied to a fixed light base
 * palette. tintedPalette shifts hue and raises saturation gently for the surface roles and
 * strongly for Highlight and Link. It darkens those accents until their luminance is at most 0.13.
 * applySkinTint switches the application to the Fusion style, installs the palette and records the
 * preset index that currentSkinColor returns.
 */
#include "app/Skin.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>
#include <array>
#include <cmath>

namespace hoshi {

namespace {

const std::array<SkinPreset, 5> &presets()
{
    static const std::array<SkinPreset, 5> p = {{
        {0, 0, QColor(54, 133, 252), QColor(128, 164, 189)},
        {40, 120, QColor(255, 0, 255), QColor(205, 122, 172)},
        {50, 250, QColor(0, 128, 0), QColor(154, 205, 114)},
        {60, 70, QColor(128, 0, 255), QColor(167, 111, 207)},
        {50, 210, QColor(128, 128, 0), QColor(204, 153, 0)},
    }};
    return p;
}

// Changed only by a successful applySkinTint; 0 until then.
int g_current = 0;

// The untinted skin: light, cool grey-blue surfaces with dark text.
QPalette basePalette()
{
    QPalette p;
    const QColor window(226, 233, 240);
    const QColor button(214, 224, 235);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, QColor(20, 28, 38));
    p.setColor(QPalette::Base, QColor(250, 252, 255));
    p.setColor(QPalette::AlternateBase, QColor(236, 242, 248));
    p.setColor(QPalette::ToolTipBase, QColor(255, 252, 225));
    p.setColor(QPalette::ToolTipText, QColor(20, 28, 38));
    p.setColor(QPalette::PlaceholderText, QColor(110, 120, 130));
    p.setColor(QPalette::Text, QColor(20, 28, 38));
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, QColor(20, 28, 38));
    p.setColor(QPalette::BrightText, Qt::white);
    p.setColor(QPalette::Light, QColor(250, 252, 255));
    p.setColor(QPalette::Midlight, QColor(232, 238, 245));
    p.setColor(QPalette::Mid, QColor(160, 175, 192));
    p.setColor(QPalette::Dark, QColor(110, 128, 150));
    p.setColor(QPalette::Shadow, QColor(60, 70, 85));
    p.setColor(QPalette::Highlight, QColor(46, 110, 200));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, QColor(20, 90, 190));
    p.setColor(QPalette::LinkVisited, QColor(100, 60, 160));
    // Greyed but still readable (at least 3:1) on every tinted surface.
    const QColor disabledText(96, 104, 114);
    p.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    p.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    return p;
}

// Relative luminance (sRGB); accents at or below 0.13 read at 4.5:1 against white text and the light
// surfaces.
double relativeLuminance(const QColor &c)
{
    auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

QColor tint(const QColor &c, int saturation, int hueOffset, bool strong)
{
    // Preset 0 (saturation 0, offset 0) therefore leaves the base colours untouched.
    if (saturation <= 0 && hueOffset == 0)
        return c;
    float h, s, l, a;
    c.getHslF(&h, &s, &l, &a);
    // Qt reports hue -1 for achromatic colours.
    if (h < 0)
        h = 0.58f; // greys take the skin's own blue hue
    // The offset in degrees becomes a fraction and wraps. For hue 0.58 with offset 250: 0.58 +
    // 0.694 = 1.274, which wraps to 0.274.
    h = std::fmod(h + hueOffset / 360.0f, 1.0f);
    // Surfaces get a gentle tint; accents keep their strength so focus stays visible.
    const float extra = saturation / 100.0f * (strong ? 0.5f : 0.35f);
    // Saturation 50 adds 0.175 to a surface, capped at 0.55, and 0.25 to an accent, capped at 1.
    s = std::clamp(s + extra, 0.0f, strong ? 1.0f : 0.55f);
    // Accents carry white text (selection) or sit on light surfaces (links): keep them dark
    // enough to read in every hue.
    QColor out = QColor::fromHslF(h, s, l, a);
    // Lightness drops 0.02 per step. The loop also stops once lightness reaches 0.05, even if
    // luminance is still above 0.13.
    while (strong && relativeLuminance(out) > 0.13 && l > 0.05f) {
        l -= 0.02f;
        out = QColor::fromHslF(h, s, l, a);
    }
    return out;
}

} // namespace

const SkinPreset *skinPreset(int skinColor)
{
    if (skinColor < 0 || skinColor >= int(presets().size()))
        return nullptr;
    return &presets()[std::size_t(skinColor)];
}

QPalette tintedPalette(int saturation, int hueOffset)
{
    QPalette p = basePalette();
    const QPalette::ColorRole surfaces[] = {QPalette::Window,   QPalette::Button, QPalette::AlternateBase,
                                            QPalette::Midlight, QPalette::Mid,    QPalette::Dark};
    const QPalette::ColorRole accents[] = {QPalette::Highlight, QPalette::Link};
    // The Disabled group is tinted too; the disabled text colours from basePalette are not
    // touched.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : surfaces)
            p.setColor(group, role, tint(p.color(group, role), saturation, hueOffset, false));
        for (auto role : accents)
            p.setColor(group, role, tint(p.color(group, role), saturation, hueOffset, true));
    }
    return p;
}

bool applySkinTint(int skinColor)
{
    const SkinPreset *preset = skinPreset(skinColor);
    if (!preset)
        return false;
    // Without a QApplication, no style or palette is set, yet the index is still recorded and true
    // returned.
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        // The style is replaced only when it is not already Fusion, so repeated calls keep the
        // existing style object.
        if (!app->style() || app->style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
            QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        QApplication::setPalette(tintedPalette(preset->saturation, preset->hueOffset));
    }
    g_current = skinColor;
    return true;
}

int currentSkinColor()
{
    return g_current;
}

} // namespace hoshi
