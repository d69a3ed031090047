/*
 * Keeps a panel's palette, transparency, blur and custom colours in preferences and checks them on
 * every read, so a damaged entry falls back instead of reaching the painting code. No setting is
 * cached in the object. Setters write first and then emit panelStyleDidChange, which the
 * appearance notifier passes on with the style as its argument. A panel finds its style through a
 * property on itself or an ancestor, or else uses the shared one.
 */
#include "GVPanelStyle.h"

#include "Language.h"
#include "Preferences.h"

#include <QVariantList>
#include <QWidget>

#include <array>
#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace Key = PreferenceKey;

namespace {

constexpr char kStyleProperty[] = "gvPanelStyle";

struct PaletteColors
{
    QRgb light;
    QRgb dark;
};

// The row number is the palette number used by paletteColor. The values have no alpha byte, which
// QColor::fromRgb ignores, giving opaque colours.
constexpr std::array<PaletteColors, 4> kPalettes = {{
    {0xFFFFFF, 0x20242B},
    {0xEEF5FC, 0x202D3B},
    {0xEDF7F2, 0x21332E},
    {0xFAF5EC, 0x332E25},
}};

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

const char *customKey(GVAppearance appearance)
{
    return appearance == GVAppearance::Dark ? Key::PanelCustomColorDark : Key::PanelCustomColorLight;
}

// A stored number: a real number value, or the text form the INI file gives back after a restart.
std::optional<double> storedNumber(const QVariant &value)
{
    // Other types, bool included, count as no number. Text such as "12.5" gives 12.5, but "nan"
    // and "inf" also parse, so callers must deal with values that aren't finite.
    const int type = value.typeId();
    if (type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::Int ||
        type == QMetaType::LongLong || type == QMetaType::UInt || type == QMetaType::ULongLong)
        return value.toDouble();
    if (type == QMetaType::QString) {
        bool ok = false;
        const double number = value.toString().toDouble(&ok);
        if (ok)
            return number;
    }
    return std::nullopt;
}

} // namespace

GVPanelStyle::GVPanelStyle()
{
    // Every surface follows the one appearance announcement, which carries this style's changes too.
    connect(this, &GVPanelStyle::panelStyleDidChange, &GVAppearanceNotifier::shared(),
            &GVAppearanceNotifier::appearanceChanged);
}

// Delegates so that the signal connection is made here too. The preferences are kept by address
// and must outlive the style.
GVPanelStyle::GVPanelStyle(Preferences &defaults, QObject *parent) : GVPanelStyle()
{
    setParent(parent);
    m_defaults = &defaults;
}

void GVPanelStyle::attachToPanel(QWidget *panel)
{
    // The property holds a plain pointer without ownership, so the style must outlive lookups
    // through the panel.
    if (panel)
        panel->setProperty(kStyleProperty, QVariant::fromValue(static_cast<QObject *>(this)));
}

GVPanelStyle &GVPanelStyle::styleForView(const QWidget *view)
{
    // The nearest attached style wins, so a nested panel can differ from the one around it. A null
    // view gets the shared style.
    for (const QWidget *w = view; w; w = w->parentWidget()) {
        if (auto *style = qobject_cast<GVPanelStyle *>(w->property(kStyleProperty).value<QObject *>()))
            return *style;
    }
    return sharedStyle();
}

GVPanelStyle &GVPanelStyle::sharedStyle()
{
    static GVPanelStyle style;
    return style;
}

Preferences &GVPanelStyle::defaults() const
{
    return m_defaults ? *m_defaults : Preferences::shared();
}

qint64 GVPanelStyle::palette() const
{
    // Checked as a double before the cast, so huge values can't overflow. Text "2" gives 2, while
    // 2.5 and NaN fail the floor test and infinity fails the range test.
    const auto stored = storedNumber(defaults().value(key(Key::PanelPalette)));
    if (!stored || *stored != std::floor(*stored) || *stored < double(SystemDefault) ||
        *stored > double(Custom))
        return SystemDefault;
    return qint64(*stored);
}

void GVPanelStyle::setPalette(qint64 palette)
{
    // Clamps where the getter rejects: setting a number above Custom stores Custom, but the same
    // number found in the preferences reads as SystemDefault.
    defaults().setValue(key(Key::PanelPalette), std::clamp<qint64>(palette, SystemDefault, Custom));
    Q_EMIT panelStyleDidChange(this);
}

double GVPanelStyle::transparency() const
{
    const auto stored = storedNumber(defaults().value(key(Key::PanelTransparency)));
    if (!stored || !std::isfinite(*stored))
        return 0;
    // Out-of-range numbers are pulled to the nearest limit here, not discarded: -5 reads as 0.
    return std::clamp(*stored, 0.0, MaximumTransparency);
}

void GVPanelStyle::setTransparency(double percent)
{
    // NaN would pass through std::clamp unchanged, so it is caught first. Infinity also becomes 0,
    // not the maximum.
    const double value = std::isfinite(percent) ? std::clamp(percent, 0.0, MaximumTransparency) : 0.0;
    defaults().setValue(key(Key::PanelTransparency), value);
    Q_EMIT panelStyleDidChange(this);
}

bool GVPanelStyle::blur() const
{
    return defaults().boolValue(key(Key::PanelBackgroundBlur));
}

void GVPanelStyle::setBlur(bool blur)
{
    defaults().setValue(key(Key::PanelBackgroundBlur), blur);
    Q_EMIT panelStyleDidChange(this);
}

QColor GVPanelStyle::paletteColor(qint64 palette, GVAppearance appearance)
{
    // The clamp keeps the index inside the table: -1 takes row 0 and 7 takes row 3.
    const PaletteColors &colors = kPalettes[size_t(std::clamp<qint64>(palette, 0, 3))];
    return QColor::fromRgb(appearance == GVAppearance::Dark ? colors.dark : colors.light);
}

QColor GVPanelStyle::colorForAppearance(GVAppearance appearance) const
{
    const qint64 scheme = palette();
    return scheme == Custom ? customColorForAppearance(appearance) : paletteColor(scheme, appearance);
}

QColor GVPanelStyle::customColorForAppearance(GVAppearance appearance) const
{
    const QVariant stored = defaults().value(key(customKey(appearance)));
    // A list of numbers may come back from the settings file as a list of strings, so both forms
    // are accepted.
    const bool isList =
        stored.typeId() == QMetaType::QVariantList || stored.typeId() == QMetaType::QStringList;
    const QVariantList entries = isList ? stored.toList() : QVariantList();
    if (entries.size() == 3) {
        std::array<double, 3> channels{};
        bool valid = true;
        for (size_t i = 0; i < channels.size() && valid; ++i) {
            const auto number = storedNumber(entries[qsizetype(i)]);
            // One bad channel rejects the whole colour and ends the loop: 0.5, 1.2, 0 stops at 1.2
            // and yields the default palette's colour.
            valid = number && std::isfinite(*number) && *number >= 0 && *number <= 1;
            channels[i] = valid ? *number : 0;
        }
        if (valid)
            return QColor::fromRgbF(float(channels[0]), float(channels[1]), float(channels[2]));
    }
    return paletteColor(SystemDefault, appearance);
}

void GVPanelStyle::setCustomColor(const QColor &color, GVAppearance appearance)
{
    if (!color.isValid())
        return;
    const QColor rgb = color.toRgb();
    // Alpha is not stored. Only the given appearance's colour is written; the other keeps its own
    // entry or fallback.
    defaults().setValue(key(customKey(appearance)),
                        QVariantList{double(rgb.redF()), double(rgb.greenF()), double(rgb.blueF())});
    // Choosing a colour also selects the custom palette, and both are written before the single
    // signal so listeners never see one without the other.
    defaults().setValue(key(Key::PanelPalette), qint64(Custom));
    Q_EMIT panelStyleDidChange(this);
}

void GVPanelStyle::reset()
{
    // Entries are removed rather than overwritten, so the getters' fallbacks apply again, and one
    // signal covers all of them.
    for (const char *name : {Key::PanelPalette, Key::PanelTransparency, Key::PanelBackgroundBlur,
                             Key::PanelCustomColorLight, Key::PanelCustomColorDark})
        defaults().remove(key(name));
    Q_EMIT panelStyleDidChange(this);
}

QString GVPanelStyle::paletteName(qint64 palette)
{
    switch (palette) {
    case MistBlue:
        return localized(u"Mist Blue"_s, u"雾蓝"_s);
    case Mint:
        return localized(u"Mint"_s, u"薄荷"_s);
    case WarmSand:
        return localized(u"Warm Sand"_s, u"暖沙"_s);
    case Custom:
        return localized(u"Custom"_s, u"自定义"_s);
    // Unknown numbers get the default's name, matching how palette() reads them.
    default:
        return localized(u"System Default"_s, u"系统默认"_s);
    }
}

} // namespace gorvina
