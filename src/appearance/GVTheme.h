#pragma once

#include "GVAppearance.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QWidget;

namespace gorvina {

// A colour with a light and a dark value, resolved when it is drawn.
struct GVDynamicColor
{
    QString name;
    QColor light;
    QColor dark;

    // The same value in both appearances.
    static GVDynamicColor fixed(const QColor &color) { return {QString(), color, color}; }
    QColor resolved(GVAppearance appearance) const { return appearance == GVAppearance::Dark ? dark : light; }
    QColor resolved(const QWidget *view) const { return resolved(GVEffectiveAppearance(view)); }
    bool operator==(const GVDynamicColor &) const = default;
};

// The application's own colours: named light/dark pairs and the colours derived from the panel
// colour of the panel a view sits in.
class GVTheme
{
public:
    GVTheme() = delete;

    static GVDynamicColor surface();
    static GVDynamicColor canvas();
    static GVDynamicColor border();
    static GVDynamicColor selection();
    static GVDynamicColor selectionBorder();
    static GVDynamicColor accent();
    static GVDynamicColor iconBackground();
    static GVDynamicColor notice();
    // The desktop's text colours, which the panels draw on their own backgrounds.
    static GVDynamicColor label();
    static GVDynamicColor secondaryLabel();

    static QColor panelColorForView(const QWidget *view);
    static QColor fieldColorForView(const QWidget *view);
    static QColor selectionBorderForView(const QWidget *view);
    static QColor selectionColorForView(const QWidget *view);

    // The derivations on their own, for a given panel colour and appearance.
    static QColor fieldColorForPanelColor(const QColor &panel);
    static QColor selectionBorderForPanelColor(const QColor &panel, GVAppearance appearance);
    static QColor selectionColorForPanelColor(const QColor &panel, GVAppearance appearance);

    // Text and control colours of an appearance, so widgets on a panel read well in light and dark.
    static QPalette paletteForAppearance(GVAppearance appearance);
};

} // namespace gorvina
