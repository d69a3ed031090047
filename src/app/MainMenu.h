#pragma once

#include "KeyInput.h"

class QKeyEvent;
class QMenuBar;
class QWidget;

namespace gorvina {

// Builds the application's main menu (Gorvina, Edit, Window) and, the first time, installs the
// application-wide key monitor that serves editing shortcuts and the menu's key equivalents.
void GorvinaInstallMainMenu();
// The installed main menu, or none before GorvinaInstallMainMenu.
QMenuBar *GorvinaMainMenu();

// Ctrl (standing for Command) + C/X/V/A in a text field or text view. True when the event was
// handled and must be swallowed. Read-only views refuse cut and paste; a composing input method
// gets every key.
bool GorvinaHandleEditingShortcut(const gorvina::KeyInput &key, QWidget *firstResponder);
bool GorvinaHandleEditingShortcut(const QKeyEvent &event);

} // namespace gorvina
