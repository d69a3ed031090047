#pragma once

#include "ScreenCaptureService.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>

namespace gorvina {

class X11ScreenGrabber;

// Screen capture on an X server: the root window read per screen, the window manager's stacking list,
// and EWMH states that keep capture and pinned windows where the tool needs them. Without a window
// manager the same windows work: a newly mapped window is on top, and focus is set directly.
class X11ScreenCapture final : public ScreenCaptureService
{
public:
    X11ScreenCapture();
    ~X11ScreenCapture() override;

    // X11 has no per-program gate on reading the screen.
    bool permissionGranted() override { return true; }
    bool requestPermission() override { return true; }
    QImage grabScreen(QScreen *screen, QString *error) override;
    QList<OnScreenWindow> onScreenWindows() override;
    void prepareCaptureWindow(QWindow *window) override;
    void focusCaptureWindow(QWindow *window) override;
    void preparePinnedWindow(QWindow *window) override;
    void setClickThrough(QWindow *window, bool clickThrough) override;

private:
    X11ScreenGrabber &grabber();

    std::unique_ptr<X11ScreenGrabber> m_grabber;
    // Captures in a row reuse the shared memory of the last one; it goes back half a minute after the
    // last grab, so an idle program does not hold a screen's worth of pixels.
    QTimer m_releaseTimer;
    // The capture windows prepared so far; the window list leaves out those still alive.
    QList<QPointer<QWindow>> m_captureWindows;
};

} // namespace gorvina
