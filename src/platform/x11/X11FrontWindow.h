#pragma once

#include "FrontWindowService.h"

namespace gorvina {

// The front window on an EWMH desktop: _NET_ACTIVE_WINDOW, and the window's process from the
// X-Resource extension before _NET_WM_PID.
class X11FrontWindow final : public FrontWindowService
{
public:
    // `besideWaylandWindows` under Xwayland, where the compositor names no active window while a
    // Wayland window has the focus.
    explicit X11FrontWindow(bool besideWaylandWindows) : m_besideWaylandWindows(besideWaylandWindows) {}

    std::uint32_t activeWindow() override;
    RunningWindow describe(std::uint32_t window) override;
    // Windows carry the resource-id base of the client that created them.
    bool isOwnWindow(std::uint32_t window) override;
    // The window exists and its process is alive with the start time it was described with.
    bool isRunning(const RunningWindow &window) override;
    // Viewable, without _NET_WM_STATE_HIDDEN, and on _NET_CURRENT_DESKTOP (or on all desktops).
    bool isShown(const RunningWindow &window) override;
    // A _NET_ACTIVE_WINDOW request with source indication 2, as a pager sends it.
    bool activate(const RunningWindow &window) override;
    // Under Xwayland: no X window is active.
    bool unseenWindowInFront() override;

private:
    bool m_besideWaylandWindows;
};

} // namespace gorvina
