#pragma once

#include "RunningWindow.h"

#include <cstdint>
#include <optional>

namespace gorvina {

// The window in front, asked of the platform's backend (see FrontWindowService). Without a
// backend that knows windows everything answers "nothing".
namespace FrontWindow {

// The active window, 0 when there is none.
std::uint32_t activeWindow();
// The process (with its start time) and WM_CLASS of a window.
RunningWindow describe(std::uint32_t window);
// describe(activeWindow()), none when no window is active.
std::optional<RunningWindow> frontmost();
// True for windows of this process, which never become a paste target.
bool belongsToThisProcess(const RunningWindow &window);
// False once the window is destroyed or its process has ended.
bool isRunning(const RunningWindow &window);
// True while the window is shown (not minimised) on the desktop in view.
bool isShown(const RunningWindow &window);
// True when `window` is the one in front now.
bool isFrontmost(const RunningWindow &window);
// Asks the window manager to activate the window, as a pager would.
bool activate(const RunningWindow &window);
// True when a window the backend cannot see is in front (see FrontWindowService).
bool unseenWindowInFront();

} // namespace FrontWindow

} // namespace gorvina
