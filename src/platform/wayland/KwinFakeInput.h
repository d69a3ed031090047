#pragma once

#include "WaylandKeySender.h"

#include <memory>

struct org_kde_kwin_fake_input;

namespace gorvina {

class WaylandConnection;

// Key presses through KWin's fake input (org_kde_kwin_fake_input, keys since version 4). KWin shows
// the interface only to programs whose installed desktop entry declares it, so its presence in the
// registry is the permission.
class KwinFakeInput final : public WaylandKeySender
{
public:
    // Null when KWin does not offer the interface to this program, or offers it without keys.
    static std::unique_ptr<KwinFakeInput> create(WaylandConnection &connection);
    ~KwinFakeInput() override;

    bool sendChord(const std::vector<std::uint32_t> &keys) override;

private:
    KwinFakeInput(WaylandConnection &connection, org_kde_kwin_fake_input *input);

    WaylandConnection &m_connection;
    org_kde_kwin_fake_input *m_input = nullptr;
};

} // namespace gorvina
