#pragma once

#include "ScreenCaptureService.h"

#include <QList>
#include <QPointer>
#include <QWindow>

namespace gorvina {

// Screen capture on an X server: the root window read per screen, the window manager's stacking list,
// and EWMH states that keep capture and pinned windows where the tool needs them. Without a window
// manager the same windows work: a newly mapped window is on top, and focus is set directly.
class X11ScreenCapture final : public ScreenCaptureService
{
public:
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
    // The capture windows prepared so far; the window list leaves out those still alive.
    QList<QPointer<QWindow>> m_captureWindows;
};

} // namespace gorvina
