#pragma once

#include "ScreenCaptureService.h"

#include <memory>

namespace gorvina {

class ScreencopyGrabber;
class WaylandConnection;

// Screen capture on Wayland, where no program may read the screen by itself: each compositor family
// hands out pictures its own way (screencopy on wlroots, ScreenShot2 on KWin). Capture windows cover
// their output full screen; pinned windows and the window list stay with `fallback`.
class WaylandScreenCapture final : public ScreenCaptureService
{
public:
    WaylandScreenCapture(WaylandConnection *connection, ScreenCaptureService &fallback);
    ~WaylandScreenCapture() override;

    bool permissionGranted() override { return true; }
    bool requestPermission() override { return true; }
    // The output's picture at its full pixel size, its device pixel ratio the screen's scale.
    QImage grabScreen(QScreen *screen, QString *error) override;
    QList<OnScreenWindow> onScreenWindows() override { return m_fallback.onScreenWindows(); }
    // Full screen on the output the window was placed on: a compositor puts no window over a
    // full-screen one of its own accord, and shows one on the output named when it is asked.
    void prepareCaptureWindow(QWindow *window) override;
    void focusCaptureWindow(QWindow *window) override { m_fallback.focusCaptureWindow(window); }
    void preparePinnedWindow(QWindow *window) override { m_fallback.preparePinnedWindow(window); }
    void setClickThrough(QWindow *window, bool clickThrough) override
    {
        m_fallback.setClickThrough(window, clickThrough);
    }

private:
    enum class Source { Undecided, Screencopy, KWin, Fallback };

    Source source();

    WaylandConnection *m_connection;
    ScreenCaptureService &m_fallback;
    Source m_source = Source::Undecided;
    std::unique_ptr<ScreencopyGrabber> m_screencopy;
};

} // namespace gorvina
