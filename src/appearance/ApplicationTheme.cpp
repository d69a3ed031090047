#include "ApplicationTheme.h"

#include "GVControlStyle.h"
#include "GVTheme.h"
#include "Preferences.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace gorvina {

namespace {

QString themeKey()
{
    return QString::fromLatin1(PreferenceKey::AppearanceTheme);
}

} // namespace

qint64 storedAppearanceTheme()
{
    const qint64 theme = Preferences::shared().integerValue(themeKey());
    return theme >= ThemeSystem && theme <= ThemeDark ? theme : ThemeSystem;
}

void storeAppearanceTheme(qint64 theme)
{
    Preferences::shared().setValue(themeKey(), theme);
}

std::optional<GVAppearance> appearanceForTheme(qint64 theme)
{
    if (theme == ThemeLight)
        return GVAppearance::Light;
    if (theme == ThemeDark)
        return GVAppearance::Dark;
    return std::nullopt;
}

void applyApplicationTheme(qint64 theme)
{
    GVInstallControlStyle();
    const std::optional<GVAppearance> appearance = appearanceForTheme(theme);
    // An empty palette resolves to the desktop's own. Going back to it first also means a forced
    // palette is always built on the desktop's colours, never on the previously forced ones, and
    // that the desktop appearance is judged from the desktop palette when following it again.
    QApplication::setPalette(QPalette());
    GVNoteDesktopPalette(QGuiApplication::palette());
    if (appearance)
        QApplication::setPalette(GVTheme::paletteForAppearance(*appearance));
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        GVSetAppearance(window, appearance);
    GVSetApplicationAppearance(appearance);
}

void applySavedApplicationTheme()
{
    applyApplicationTheme(storedAppearanceTheme());
}

} // namespace gorvina
