#pragma once

#include "WindowEffectsService.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>

namespace gorvina {

// EWMH and KWin hints, which picom and other compositors read too.
class X11WindowEffects final : public WindowEffectsService, public QAbstractNativeEventFilter
{
public:
    ~X11WindowEffects() override;
    // A compositing manager owns the _NET_WM_CM_S<screen> selection of the default screen.
    bool compositorActive() override;
    // _KDE_NET_WM_BLUR_BEHIND_REGION; nothing before the window has a native handle.
    void setBlurBehind(QWindow *window, bool enabled, const QRegion &region) override;
    // _NET_WM_DESKTOP 0xFFFFFFFF.
    void setOnAllWorkspaces(QWindow *window) override;
    // XFixes reports every change of the _NET_WM_CM_S<screen> owner: a compositor taking it,
    // giving it up, or its window or connection going away.
    void watchCompositor(std::function<void()> changed) override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    bool m_watching = false;
    std::function<void()> m_changed;
    int m_xfixesEventBase = 0;
    std::uint32_t m_compositorSelection = 0;
    std::uint32_t m_watchedWindow = 0;
};

} // namespace gorvina
