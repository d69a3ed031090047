#pragma once

#include "GVAppearance.h"

#include <QColor>
#include <QObject>
#include <QString>

class QWidget;

namespace gorvina {

class Preferences;

// Name of the change announcement; the panelStyleDidChange() signal carries it.
inline constexpr char GVPanelStyleDidChangeNotification[] = "GVPanelStyleDidChange";

// The user's look for the floating panels: colour scheme, background transparency and blur. Kept
// only in the preferences store (nothing is cached), so every read reflects what is stored.
class GVPanelStyle : public QObject
{
    Q_OBJECT
public:
    enum Palette : qint64 { SystemDefault = 0, MistBlue = 1, Mint = 2, WarmSand = 3, Custom = 4 };
    static constexpr double MaximumTransparency = 80;

    explicit GVPanelStyle(Preferences &defaults, QObject *parent = nullptr);

    // The process-wide style on the shared preferences (whichever store is shared at the time of
    // each read), made once on first use.
    static GVPanelStyle &sharedStyle();

    Preferences &defaults() const;

    qint64 palette() const;
    void setPalette(qint64 palette);
    double transparency() const;
    void setTransparency(double percent);
    bool blur() const;
    void setBlur(bool blur);

    QColor colorForAppearance(GVAppearance appearance) const;
    QColor customColorForAppearance(GVAppearance appearance) const;
    // Stores the colour for that appearance only and switches to the Custom scheme.
    void setCustomColor(const QColor &color, GVAppearance appearance);
    void reset();

    // Marks `panel` as the background of a panel that follows this style: the theme then derives
    // the colours of everything inside it from this style.
    void attachToPanel(QWidget *panel);
    // The style of the nearest panel around `view` (the view itself included), else the shared one.
    static GVPanelStyle &styleForView(const QWidget *view);

    // The settings window's title of a scheme, in the current language.
    static QString paletteName(qint64 palette);
    static QColor paletteColor(qint64 palette, GVAppearance appearance);

Q_SIGNALS:
    // The "GVPanelStyleDidChange" announcement, after every change through the setters and reset().
    void panelStyleDidChange(gorvina::GVPanelStyle *style);

private:
    GVPanelStyle();

    // None: the shared preferences.
    Preferences *m_defaults = nullptr;
};

} // namespace gorvina
