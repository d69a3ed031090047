/*
 * Answers questions about the window in front, and asks for one to be brought forward, through the
 * platform's backend. No state is kept here, so each answer holds only for the moment of the call.
 */
#include "FrontWindow.h"

#include "FrontWindowService.h"
#include "Platform.h"

#include <QCoreApplication>

namespace gorvina::FrontWindow {

std::uint32_t activeWindow()
{
    return platform().frontWindow().activeWindow();
}

RunningWindow describe(std::uint32_t window)
{
    return platform().frontWindow().describe(window);
}

std::optional<RunningWindow> frontmost()
{
    const std::uint32_t window = activeWindow();
    // Zero means no active window, so there is nothing to describe.
    if (window == 0)
        return std::nullopt;
    return describe(window);
}

bool belongsToThisProcess(const RunningWindow &window)
{
    // A process identifier of zero or less is unknown; the backend's own check then decides alone.
    if (window.processIdentifier > 0 && window.processIdentifier == QCoreApplication::applicationPid())
        return true;
    return platform().frontWindow().isOwnWindow(window.window);
}

bool isRunning(const RunningWindow &window)
{
    return platform().frontWindow().isRunning(window);
}

bool isShown(const RunningWindow &window)
{
    return platform().frontWindow().isShown(window);
}

bool isFrontmost(const RunningWindow &window)
{
    // Without the zero test, an empty RunningWindow would count as frontmost whenever no window is
    // active.
    return window.window != 0 && activeWindow() == window.window;
}

bool activate(const RunningWindow &window)
{
    return platform().frontWindow().activate(window);
}

bool unseenWindowInFront()
{
    return platform().frontWindow().unseenWindowInFront();
}

} // namespace gorvina::FrontWindow
