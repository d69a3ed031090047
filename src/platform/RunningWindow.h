#pragma once

#include <QString>

#include <cstdint>

namespace gorvina {

// A top-level window of a running program, as the window manager reports it: the window a paste
// goes to, its process (0 when unknown) and what names its program: WM_CLASS on X11, the app id on
// Wayland. The window is an opaque number that only the backend that produced it can interpret. Window
// numbers and process identifiers are both handed out again after their owner ends, so the process is known
// by its start time as well (0 when unknown): a program started anew under the same numbers is another
// window.
struct RunningWindow
{
    std::uint32_t window = 0;
    qint64 processIdentifier = 0;
    quint64 processStartTime = 0;
    QString instanceName;
    QString className;
    QString appId;

    friend bool operator==(const RunningWindow &, const RunningWindow &) = default;
};

} // namespace gorvina
