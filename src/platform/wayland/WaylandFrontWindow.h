#pragma once

#include "FrontWindowService.h"

#include <memory>

namespace gorvina {

class WaylandToplevels;

// The front window on Wayland, from the compositor's list of top-level windows (wlroots'
// foreign-toplevel manager or KWin's window management). Windows are the list's own numbers.
class WaylandFrontWindow final : public FrontWindowService
{
public:
    explicit WaylandFrontWindow(std::unique_ptr<WaylandToplevels> toplevels);
    ~WaylandFrontWindow() override;

    std::uint32_t activeWindow() override;
    // The app id, and the process where the compositor tells it (KWin).
    RunningWindow describe(std::uint32_t window) override;
    // Our process where it is known; else our app id, which wlroots gives in its place.
    bool isOwnWindow(std::uint32_t window) override;
    // Still listed, and its process (where known) the one it was described with.
    bool isRunning(const RunningWindow &window) override;
    // Listed and not minimised; Wayland tells no client which workspace is in view.
    bool isShown(const RunningWindow &window) override;
    bool activate(const RunningWindow &window) override;

private:
    std::unique_ptr<WaylandToplevels> m_toplevels;
};

} // namespace gorvina
