#pragma once

class QWindow;

namespace gorvina {

// How our own windows open and take the focus where Qt's window calls do not reach: on Wayland a
// client can neither move its windows nor hand a shown window the focus again.
class WindowPlacementService
{
public:
    virtual ~WindowPlacementService() = default;

    // True where only a window being mapped gets the keyboard focus (Wayland: activateWindow() on a
    // shown window is ignored), so a window that must take the focus is hidden and shown anew.
    virtual bool focusNeedsNewMapping() = 0;
    // True where a window opens where the program moves it (X11); otherwise the compositor places
    // it and a move is ignored.
    virtual bool placesWindows() = 0;
    // From now on `window` floats above tiled windows and opens on the output that has the focus
    // each time it is shown (sway, over its IPC socket). Does nothing where the desktop already
    // opens such a window floating.
    virtual void floatOnFocusedOutput(QWindow *window) = 0;
};

} // namespace gorvina
