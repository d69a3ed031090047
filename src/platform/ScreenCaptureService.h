#pragma once

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>

#include <cstdint>
#include <optional>

class QScreen;
class QWindow;

namespace gorvina {

// One window on screen as the capture sees it.
struct OnScreenWindow
{
    std::uint32_t id = 0;
    // The outer frame (decorations included) in global logical coordinates, y downwards.
    QRect frame;
    // A normal application window; docks, desktops, menus, tooltips and notifications are not.
    bool normalLayer = false;
    // The window's own opacity where it sets one (0 = invisible).
    std::optional<qreal> opacity;

    friend bool operator==(const OnScreenWindow &, const OnScreenWindow &) = default;
};

// What the screenshot tool needs from the desktop: frozen screen images, the windows on screen,
// and capture and pinned windows that behave as the tool needs under the window manager.
class ScreenCaptureService
{
public:
    virtual ~ScreenCaptureService() = default;

    // Whether the session lets this process read the screen, and asking for it where it can refuse.
    virtual bool permissionGranted() = 0;
    virtual bool requestPermission() = 0;
    // The screen's picture at its native pixel size without the cursor; a null image and a
    // readable reason when it cannot be read.
    virtual QImage grabScreen(QScreen *screen, QString *error) = 0;
    // Mapped windows front to back, our own capture windows left out.
    virtual QList<OnScreenWindow> onScreenWindows() = 0;

    // A capture window: covers its screen above everything, full-screen windows included, on every
    // desktop. Called before each time the window is shown, as window managers drop these states
    // from a window that hides.
    virtual void prepareCaptureWindow(QWindow *window) = 0;
    // Makes the keyboard really reach a shown capture window.
    virtual void focusCaptureWindow(QWindow *window) = 0;
    // A pinned screenshot: above normal windows, on every desktop. Called before it is first shown.
    virtual void preparePinnedWindow(QWindow *window) = 0;
    // Lets clicks pass through the window to what lies below, or catches them again.
    virtual void setClickThrough(QWindow *window, bool clickThrough) = 0;
};

} // namespace gorvina
