#pragma once

#include "KeyPosterService.h"
#include "RunningWindow.h"

// Synthetic key presses, asked of the platform's backend (see KeyPosterService).
namespace gorvina::KeyPoster {

// True when another client holds the keyboard (a password prompt or a screen locker): synthetic
// keys must not be sent then.
bool secureInputEnabled();
// The keystroke that pastes into the window, chosen by its WM_CLASS: Shift+Insert for xterm and
// rxvt (which paste the PRIMARY selection, so the entry must be put there too), Ctrl+Shift+V for
// the other terminal emulators, Ctrl+V for everything else.
PasteKeystroke pasteKeystroke(const RunningWindow &window);
// Sends the window's paste keystroke to the focused window. False when the session cannot post
// keys or a key is unmapped.
bool postPaste(const RunningWindow &target);

} // namespace gorvina::KeyPoster
