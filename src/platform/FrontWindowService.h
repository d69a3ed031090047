#pragma once

#include "RunningWindow.h"

#include <cstdint>

namespace gorvina {

// The window in front, as the window manager knows it: a paste goes to the window that was in front
// before the panel opened, so it is remembered, checked and brought back. Windows are the backend's
// own numbers, 0 for none.
class FrontWindowService
{
public:
    virtual ~FrontWindowService() = default;

    // The active window, 0 when there is none or it cannot be known.
    virtual std::uint32_t activeWindow() = 0;
    // The process (with its start time) and class of a window; only `window` is filled in when
    // nothing more is known.
    virtual RunningWindow describe(std::uint32_t window) = 0;
    // True for a window this program created, whatever its process is reported to be.
    virtual bool isOwnWindow(std::uint32_t window) = 0;
    // False once the window is destroyed or its process has ended (a new process under the same
    // identifier does not count).
    virtual bool isRunning(const RunningWindow &window) = 0;
    // True while the window can take keys without the user's help: shown (not minimised) and on the
    // desktop in view.
    virtual bool isShown(const RunningWindow &window) = 0;
    // Asks the window manager to bring the window to the front; false when the request cannot be made.
    virtual bool activate(const RunningWindow &window) = 0;
    // True when the window in front is one this backend cannot see (a Wayland window while this
    // program is an X client of Xwayland): the user has left the window last seen in front.
    virtual bool unseenWindowInFront() { return false; }
};

} // namespace gorvina
