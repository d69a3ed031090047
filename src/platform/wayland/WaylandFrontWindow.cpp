/*
 * Answers questions about the front window by looking window numbers up in a WaylandToplevels
 * list. Each answer reflects the list at the time of the call, so a RunningWindow from describe()
 * may be out of date later. isRunning() therefore compares it with the current list and the
 * process's start time.
 */
#include "WaylandFrontWindow.h"

#include "ProcessStartTime.h"
#include "WaylandToplevels.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// The app id Qt gives our windows: the desktop file's name, else the program's.
QString ownAppId()
{
    QString name = QGuiApplication::desktopFileName();
    // The app id carries no suffix: "viewer.desktop" becomes "viewer", 8 being the length of
    // ".desktop".
    if (name.endsWith(u".desktop"_s))
        name.chop(8);
    return name.isEmpty() ? QFileInfo(QCoreApplication::applicationFilePath()).baseName() : name;
}

} // namespace

WaylandFrontWindow::WaylandFrontWindow(std::unique_ptr<WaylandToplevels> toplevels)
    : m_toplevels(std::move(toplevels))
{
}

// Defined here, where WaylandToplevels is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
WaylandFrontWindow::~WaylandFrontWindow() = default;

std::uint32_t WaylandFrontWindow::activeWindow()
{
    return m_toplevels->activeId();
}

RunningWindow WaylandFrontWindow::describe(std::uint32_t window)
{
    RunningWindow described;
    described.window = window;
    // For a window no longer listed, only the number is filled in and the other fields keep their
    // defaults.
    if (const auto toplevel = m_toplevels->find(window)) {
        described.processIdentifier = toplevel->processIdentifier;
        described.processStartTime = processStartTime(toplevel->processIdentifier);
        described.appId = toplevel->appId;
    }
    return described;
}

bool WaylandFrontWindow::isOwnWindow(std::uint32_t window)
{
    const auto toplevel = m_toplevels->find(window);
    if (!toplevel)
        return false;
    // A known process decides alone, so another program that shares our app id is not taken for
    // us. The app id is compared only without a process, and an empty one never matches.
    if (toplevel->processIdentifier > 0)
        return toplevel->processIdentifier == QCoreApplication::applicationPid();
    return !toplevel->appId.isEmpty() && toplevel->appId == ownAppId();
}

bool WaylandFrontWindow::isRunning(const RunningWindow &window)
{
    // The list comes first. The process check can then only turn a listed window down, and an
    // unknown process or start time (0) lets it pass.
    if (!m_toplevels->find(window.window))
        return false;
    // A process started later under the same identifier is not the one the window belonged to.
    return window.processIdentifier <= 0 || window.processStartTime == 0 ||
           processStartTime(window.processIdentifier) == window.processStartTime;
}

bool WaylandFrontWindow::isShown(const RunningWindow &window)
{
    const auto toplevel = m_toplevels->find(window.window);
    return toplevel && !toplevel->minimized;
}

bool WaylandFrontWindow::activate(const RunningWindow &window)
{
    return m_toplevels->activate(window.window);
}

} // namespace gorvina
