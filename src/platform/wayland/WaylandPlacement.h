#pragma once

#include "SwayIpc.h"
#include "WindowPlacementService.h"

#include <QSet>

#include <optional>

namespace gorvina {

// Our windows on Wayland: only a window being mapped gets the focus, and the compositor places
// every window. sway tiles new windows unless told otherwise, so there the windows that must float
// get a rule over sway's IPC socket (by our process and the window's title), applied each time
// they are mapped: floating, on the focused output, where sway centres them.
class WaylandPlacement final : public WindowPlacementService
{
public:
    WaylandPlacement() : m_sway(SwayIpc::fromEnvironment()) {}

    bool focusNeedsNewMapping() override { return true; }
    bool placesWindows() override { return false; }
    void floatOnFocusedOutput(QWindow *window) override;

private:
    std::optional<SwayIpc> m_sway;
    QSet<QString> m_floatingTitles;
};

} // namespace gorvina
