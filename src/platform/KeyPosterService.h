#pragma once

namespace gorvina {

// The keystroke that pastes: Ctrl+V; Ctrl+Shift+V in a terminal emulator, where Ctrl+V means
// something else; Shift+Insert in xterm and rxvt, which bind no key to the clipboard and paste the
// PRIMARY selection with it. Which one a window takes is decided above the backends
// (KeyPoster::pasteKeystroke).
enum class PasteKeystroke { ControlV, ControlShiftV, ShiftInsert };

// Synthetic key presses into another program, the last step of auto-paste.
class KeyPosterService
{
public:
    virtual ~KeyPosterService() = default;

    // Another client holds the keyboard (a password prompt or a screen locker): synthetic keys must
    // not be sent then, since they would land in the prompt.
    virtual bool secureInputEnabled() = 0;
    // Sends the paste keystroke to the focused window; false when it could not be sent.
    virtual bool postPaste(PasteKeystroke keystroke) = 0;
};

} // namespace gorvina
