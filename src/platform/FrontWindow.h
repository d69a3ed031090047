#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace gorvina {

// A top-level window of a running program, as the window manager reports it: the window a paste
// goes to, its process (0 when unknown) and its WM_CLASS.
struct RunningWindow
{
    std::uint32_t window = 0;
    qint64 processIdentifier = 0;
    QString instanceName;
    QString className;

    friend bool operator==(const RunningWindow &, const RunningWindow &) = default;
};

// The window in front on an EWMH desktop. Everything answers "nothing" without an X11 session.
namespace FrontWindow {

// The window named by the root window's _NET_ACTIVE_WINDOW, 0 when there is none.
std::uint32_t activeWindow();
// The process and WM_CLASS of a window.
RunningWindow describe(std::uint32_t window);
// describe(activeWindow()), none when no window is active.
std::optional<RunningWindow> frontmost();
// True for windows of this process, which never become a paste target.
bool belongsToThisProcess(const RunningWindow &window);
// False once the window is destroyed or its process has ended.
bool isRunning(const RunningWindow &window);
// True when `window` is the one in front now.
bool isFrontmost(const RunningWindow &window);
// Asks the window manager to activate the window, as a pager would (source indication 2).
bool activate(const RunningWindow &window);

} // namespace FrontWindow

} // namespace gorvina
