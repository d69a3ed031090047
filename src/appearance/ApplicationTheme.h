#pragma once

#include "GVAppearance.h"

#include <QtGlobal>

#include <optional>

namespace gorvina {

// The user's appearance theme, stored under "AppearanceTheme".
enum AppearanceTheme : qint64 { ThemeSystem = 0, ThemeLight = 1, ThemeDark = 2 };

// The stored theme; a value outside 0…2 counts as following the desktop.
qint64 storedAppearanceTheme();
void storeAppearanceTheme(qint64 theme);
// Light, dark, or none to follow the desktop.
std::optional<GVAppearance> appearanceForTheme(qint64 theme);

// Makes every window of the application light, dark or the desktop's own at once: the
// application palette (which every widget without a palette of its own inherits) and the
// appearance that the custom surfaces resolve their colours against.
void applyApplicationTheme(qint64 theme);
// applyApplicationTheme() with the stored theme, at launch and after the settings stored a new one.
void applySavedApplicationTheme();

} // namespace gorvina
