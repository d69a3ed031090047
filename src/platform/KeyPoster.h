#pragma once

#include "FrontWindow.h"

namespace gorvina::KeyPoster {

// True when another client holds an active keyboard grab (a password prompt or a screen locker):
// a test grab is refused with AlreadyGrabbed. Synthetic keys must not be sent then.
bool secureInputEnabled();
// Terminal emulators paste with Ctrl+Shift+V; they are known by their WM_CLASS.
bool isTerminal(const RunningWindow &window);
// Sends the paste keystroke through XTest to the focused window: modifiers the user still holds
// are released first (Alt held after a shortcut would turn Ctrl+V into Ctrl+Alt+V), then Ctrl+V, or
// Ctrl+Shift+V for a terminal. False when there is no X11 session with XTest or a key is unmapped.
bool postPaste(const RunningWindow &target);

} // namespace gorvina::KeyPoster
