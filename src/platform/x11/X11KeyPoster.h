#pragma once

#include "KeyPosterService.h"

namespace gorvina {

// Key presses through XTest to the focused window.
class X11KeyPoster final : public KeyPosterService
{
public:
    // A test grab of the keyboard is refused with AlreadyGrabbed.
    bool secureInputEnabled() override;
    // Modifiers the user still holds are released first (Alt held after a shortcut would turn Ctrl+V
    // into Ctrl+Alt+V); false without XTest or when a key is unmapped.
    bool postPaste(PasteKeystroke keystroke) override;
};

} // namespace gorvina
