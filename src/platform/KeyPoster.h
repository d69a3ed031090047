#pragma once

#include "RunningWindow.h"

// Synthetic key presses, asked of the platform's backend (see KeyPosterService).
namespace gorvina::KeyPoster {

// True when another client holds the keyboard (a password prompt or a screen locker): synthetic
// keys must not be sent then.
bool secureInputEnabled();
// Terminal emulators paste with Ctrl+Shift+V; they are known by their WM_CLASS.
bool isTerminal(const RunningWindow &window);
// Sends the paste keystroke to the focused window: Ctrl+V, or Ctrl+Shift+V for a terminal. False
// when the session cannot post keys or a key is unmapped.
bool postPaste(const RunningWindow &target);

} // namespace gorvina::KeyPoster
