/*
 * Answers lookups from the window list that derived classes fill, by id or by the activated flag.
 */
#include "WaylandToplevels.h"

namespace gorvina {

std::optional<WaylandToplevel> WaylandToplevels::find(std::uint32_t id) const
{
    const auto it = m_toplevels.constFind(id);
    if (it == m_toplevels.cend())
        return std::nullopt;
    // A copy, so it stays valid when a later event changes or removes the entry.
    return *it;
}

std::uint32_t WaylandToplevels::activeId() const
{
    for (const WaylandToplevel &toplevel : m_toplevels) {
        if (toplevel.activated)
            return toplevel.id;
    }
    return 0;
}

} // namespace gorvina
