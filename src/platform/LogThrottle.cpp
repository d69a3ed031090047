/*
 * Limits how often a log line is let through and counts those held back between.
 */
#include "LogThrottle.h"

namespace gorvina {

std::optional<int> LogThrottle::admit(Clock::time_point now)
{
    // With a one-minute interval, calls at 0, 20 and 70 seconds return 0, nothing and 1.
    if (m_lastLogged && now - *m_lastLogged < m_interval) {
        ++m_heldBack;
        return std::nullopt;
    }
    m_lastLogged = now;
    const int heldBack = m_heldBack;
    m_heldBack = 0;
    return heldBack;
}

} // namespace gorvina
