#pragma once

#include "RunningWindow.h"

namespace gorvina {

// Synthetic key presses into another program, the last step of auto-paste.
class KeyPosterService
{
public:
    virtual ~KeyPosterService() = default;

    // Another client holds the keyboard (a password prompt or a screen locker): synthetic keys must
    // not be sent then, since they would land in the prompt.
    virtual bool secureInputEnabled() = 0;
    // Sends the paste keystroke to the focused window (Ctrl+V, or Ctrl+Shift+V for a terminal); false
    // when it could not be sent.
    virtual bool postPaste(const RunningWindow &target) = 0;
};

} // namespace gorvina
