#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace gorvina {

// A top-level window of any program as the compositor lists it. `id` is ours, counted up and never
// handed out twice in a process, so a closed window's number cannot name a new one.
struct WaylandToplevel
{
    std::uint32_t id = 0;
    QString appId;
    QString title;
    // 0 where the compositor does not tell (wlroots).
    qint64 processIdentifier = 0;
    bool activated = false;
    bool minimized = false;
};

// The compositor's list of top-level windows, kept current from its events, and the one request a
// paste needs: bring a window back to the front.
class WaylandToplevels
{
public:
    virtual ~WaylandToplevels() = default;

    std::optional<WaylandToplevel> find(std::uint32_t id) const;
    // The activated window, 0 when none is.
    std::uint32_t activeId() const;
    // Asks the compositor to activate the window; false when it is not listed.
    virtual bool activate(std::uint32_t id) = 0;

protected:
    QHash<std::uint32_t, WaylandToplevel> m_toplevels;
};

} // namespace gorvina
