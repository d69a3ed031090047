/*
 * Supplies the application's light and dark colour pairs and works out field and selection colours
 * from a panel's colour. The ForView functions find the panel colour and effective appearance of a
 * widget and hand them as plain values to the ForPanelColor functions, whose results depend on
 * their arguments alone. The palette resolves the named pairs for one appearance and lays them
 * over the application's palette. No result is kept here, so after a change of appearance a caller
 * has to ask again.
 */
#include "GVTheme.h"

#include "GVPanelStyle.h"

#include <QApplication>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The hex values carry no alpha byte and need none: QColor::fromRgb ignores it and makes the
// colour opaque.
GVDynamicColor named(const char *name, QRgb light, QRgb dark)
{
    return {QString::fromLatin1(name), QColor::fromRgb(light), QColor::fromRgb(dark)};
}

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

GVDynamicColor GVTheme::surface()
{
    return named("GV.surface", 0xFFFFFF, 0x20242B);
}
GVDynamicColor GVTheme::canvas()
{
    return named("GV.canvas", 0xF5F7FA, 0x181C22);
}
GVDynamicColor GVTheme::border()
{
    return named("GV.border", 0xE3E8EF, 0x353C47);
}
GVDynamicColor GVTheme::selection()
{
    return named("GV.selection", 0xEDF5FF, 0x263B52);
}
GVDynamicColor GVTheme::selectionBorder()
{
    return named("GV.selectionBorder", 0xB9D7FA, 0x527AA5);
}
GVDynamicColor GVTheme::accent()
{
    return named("GV.accent", 0x1769C2, 0x8FC4FF);
}
GVDynamicColor GVTheme::iconBackground()
{
    return named("GV.icon", 0xF1F4F8, 0x2C323C);
}
GVDynamicColor GVTheme::notice()
{
    return named("GV.notice", 0xFFF8EB, 0x3B3326);
}

// Translucent black or white rather than a fixed grey, so the text takes on some of whatever lies
// behind it: 0.85 black over white comes out near grey level 38.
GVDynamicColor GVTheme::label()
{
    return {u"GV.label"_s, withAlpha(Qt::black, 0.85), withAlpha(Qt::white, 0.85)};
}

GVDynamicColor GVTheme::secondaryLabel()
{
    return {u"GV.secondaryLabel"_s, withAlpha(Qt::black, 0.5), withAlpha(Qt::white, 0.55)};
}

QColor GVTheme::panelColorForView(const QWidget *view)
{
    return GVPanelStyle::styleForView(view).colorForAppearance(GVEffectiveAppearance(view));
}

QColor GVTheme::fieldColorForView(const QWidget *view)
{
    return fieldColorForPanelColor(panelColorForView(view));
}

QColor GVTheme::selectionBorderForView(const QWidget *view)
{
    return selectionBorderForPanelColor(panelColorForView(view), GVEffectiveAppearance(view));
}

QColor GVTheme::selectionColorForView(const QWidget *view)
{
    return selectionColorForPanelColor(panelColorForView(view), GVEffectiveAppearance(view));
}

// The choice follows the panel's own brightness, not the appearance, so a dark panel gets a white
// tint even on a light desktop. Green weighs most because the eye is most sensitive to it. For
// example, 0x181C22 has a luma of about 0.11 and gets white at 0.06.
QColor GVTheme::fieldColorForPanelColor(const QColor &panel)
{
    const QColor rgb = panel.toRgb();
    const double luma = 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
    return luma >= 0.5 ? withAlpha(Qt::black, 0.035) : withAlpha(Qt::white, 0.06);
}

// Only the hue comes from the panel; saturation and value are fixed per appearance so the border
// keeps its contrast. 0xF5F7FA has a saturation of 5/250 = 0.02 and falls back to 0.59, while
// 0x181C22 keeps its own hue of 0.6. Qt reports a hue of -1 for colours without one, which the
// clamp keeps out of fromHsvF.
QColor GVTheme::selectionBorderForPanelColor(const QColor &panel, GVAppearance appearance)
{
    const QColor hsv = panel.toHsv();
    // A grey panel has no hue of its own; a calm blue reads as "selected" on any grey.
    const double hue = hsv.hsvSaturationF() < 0.025 ? 0.59 : std::max(0.0, double(hsv.hsvHueF()));
    const bool dark = appearance == GVAppearance::Dark;
    return QColor::fromHsvF(float(hue), dark ? 0.45f : 0.75f, dark ? 0.95f : 0.55f, 1.0f);
}

// The fill is the border colour made translucent, so the two share a hue and the panel shows
// through.
QColor GVTheme::selectionColorForPanelColor(const QColor &panel, GVAppearance appearance)
{
    return withAlpha(selectionBorderForPanelColor(panel, appearance).toRgb(),
                     appearance == GVAppearance::Dark ? 0.18 : 0.12);
}

QPalette GVTheme::paletteForAppearance(GVAppearance appearance)
{
    // Starting from the application's palette keeps its values for the roles not set below, such
    // as Link.
    QPalette palette = QApplication::palette();
    const QColor text = label().resolved(appearance);
    const QColor secondary = secondaryLabel().resolved(appearance);
    const QColor window = surface().resolved(appearance);
    const bool dark = appearance == GVAppearance::Dark;
    // The disabled group takes the same surfaces: left at the application's, a disabled check box
    // on a dark surface is a white square whose light check mark cannot be seen.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::Base, window);
        // Light to Dark must keep falling in brightness in both appearances, since styles draw
        // raised and sunken edges from these roles.
        palette.setColor(group, QPalette::Light, dark ? QColor(0x4A515C) : QColor(0xFFFFFF));
        palette.setColor(group, QPalette::Midlight, dark ? QColor(0x424852) : QColor(0xECEEF1));
        palette.setColor(group, QPalette::Mid, dark ? QColor(0x2C313A) : QColor(0xC9CDD3));
        palette.setColor(group, QPalette::Dark, dark ? QColor(0x1A1D22) : QColor(0xA3A8B0));
        palette.setColor(group, QPalette::ToolTipBase, window);
    }
    // Disabled is left out here because its text and buttons get weaker colours below.
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::PlaceholderText, secondary);
        palette.setColor(group, QPalette::Button, dark ? QColor(0x3A4049) : QColor(0xF6F7F9));
        palette.setColor(group, QPalette::Highlight, accent().resolved(appearance));
        palette.setColor(group, QPalette::ToolTipText, text);
    }
    palette.setColor(QPalette::Disabled, QPalette::WindowText, secondary);
    palette.setColor(QPalette::Disabled, QPalette::Text, secondary);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    palette.setColor(QPalette::Disabled, QPalette::Button, dark ? QColor(0x30353D) : QColor(0xF0F1F3));
    return palette;
}

} // namespace gorvina
