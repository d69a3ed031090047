#pragma once

#include "SessionService.h"

namespace gorvina {

class WaylandKeyPoster;

// The Wayland session as the compositor's registry describes it.
class WaylandSession final : public SessionService
{
public:
    WaylandSession(bool connected, const WaylandKeyPoster &keys) : m_connected(connected), m_keys(keys) {}

    bool isActive() override { return m_connected; }
    // The compositor offers a way to send keys (wlroots' virtual keyboard, KWin's fake input).
    bool canPostKeys() override;
    // No protocol tells a client about a button held over another program's window.
    bool primaryButtonHeld() override { return false; }

private:
    bool m_connected;
    const WaylandKeyPoster &m_keys;
};

} // namespace gorvina
