#pragma once

#include <QString>

#include <cstdint>

namespace gorvina {

// A top-level window of a running program, as the window manager reports it: the window a paste
// goes to, its process (0 when unknown) and its WM_CLASS. The window is an opaque number that only
// the backend that produced it can interpret.
struct RunningWindow
{
    std::uint32_t window = 0;
    qint64 processIdentifier = 0;
    QString instanceName;
    QString className;

    friend bool operator==(const RunningWindow &, const RunningWindow &) = default;
};

} // namespace gorvina
