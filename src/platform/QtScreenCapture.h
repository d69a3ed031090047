#pragma once

#include "ScreenCaptureService.h"

namespace gorvina {

// The capture Qt alone can give: screens through QScreen, no window list, and window placement by
// Qt's window flags only.
class QtScreenCapture : public ScreenCaptureService
{
public:
    bool permissionGranted() override { return true; }
    bool requestPermission() override { return true; }
    QImage grabScreen(QScreen *screen, QString *error) override;
    QList<OnScreenWindow> onScreenWindows() override { return {}; }
    void prepareCaptureWindow(QWindow *window) override;
    void focusCaptureWindow(QWindow *window) override;
    void preparePinnedWindow(QWindow *window) override;
    void setClickThrough(QWindow *window, bool clickThrough) override;
};

} // namespace gorvina
