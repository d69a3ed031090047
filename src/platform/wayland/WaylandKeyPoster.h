#pragma once

#include "KeyPosterService.h"

#include <memory>

namespace gorvina {

class WaylandConnection;
class WaylandKeySender;

// The paste keystroke on Wayland, through whichever key sender the compositor offers: wlroots'
// virtual keyboard, else KWin's fake input. Made at start, so the virtual keyboard exists well
// before the first paste.
class WaylandKeyPoster final : public KeyPosterService
{
public:
    // `connection` may be null (no compositor answers); nothing can be posted then.
    explicit WaylandKeyPoster(WaylandConnection *connection);
    ~WaylandKeyPoster() override;

    bool canPostKeys() const { return m_sender != nullptr; }
    // No Wayland protocol tells a client that another one holds the keyboard; compositors send a
    // locked screen's keys to the locker alone, so synthetic keys cannot land in it.
    bool secureInputEnabled() override { return false; }
    bool postPaste(PasteKeystroke keystroke) override;

private:
    std::unique_ptr<WaylandKeySender> m_sender;
};

} // namespace gorvina
