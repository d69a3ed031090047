#pragma once

namespace gorvina {

// What the desktop session allows, asked instead of guessed: auto-paste, the accessibility banner and
// the panel's focus handling depend on these answers. A backend answers for its own session; where
// no backend serves the session every answer is "no".
class SessionService
{
public:
    virtual ~SessionService() = default;

    // A desktop session this backend talks to is reachable (a live X server for x11). Without one no
    // other program's window can be looked at, which is what "accessibility trusted" means here.
    virtual bool isActive() = 0;
    // Synthetic key presses reach other programs (XTest on X11); auto-paste is off without them.
    virtual bool canPostKeys() = 0;
    // The primary pointer button is down anywhere on screen, also over other programs' windows: a
    // drag from a file manager starts by taking the focus from the panel, which must not close it.
    virtual bool primaryButtonHeld() = 0;
};

} // namespace gorvina
