#pragma once

#include "WindowEffectsService.h"

namespace gorvina {

// EWMH and KWin hints, which picom and other compositors read too.
class X11WindowEffects final : public WindowEffectsService
{
public:
    // A compositing manager owns the _NET_WM_CM_S<screen> selection of the default screen.
    bool compositorActive() override;
    // _KDE_NET_WM_BLUR_BEHIND_REGION; nothing before the window has a native handle.
    void setBlurBehind(QWindow *window, bool enabled, const QRegion &region) override;
    // _NET_WM_DESKTOP 0xFFFFFFFF.
    void setOnAllWorkspaces(QWindow *window) override;
};

} // namespace gorvina
