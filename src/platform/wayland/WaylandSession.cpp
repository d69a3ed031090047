/*
 * Asks the key poster on each call; the poster must outlive the session.
 */
#include "WaylandSession.h"

#include "WaylandKeyPoster.h"

namespace gorvina {

bool WaylandSession::canPostKeys()
{
    return m_keys.canPostKeys();
}

} // namespace gorvina
