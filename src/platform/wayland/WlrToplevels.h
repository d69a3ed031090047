#pragma once

#include "WaylandToplevels.h"

#include <memory>

struct zwlr_foreign_toplevel_handle_v1;
struct zwlr_foreign_toplevel_manager_v1;

namespace gorvina {

class WaylandConnection;

// The top-level windows of a wlroots compositor (zwlr_foreign_toplevel_manager_v1, version 3): app
// id, title, activated and minimised; no process. A window's changes count once its "done" arrives.
class WlrToplevels final : public WaylandToplevels
{
public:
    // Null when the compositor offers no foreign-toplevel manager.
    static std::unique_ptr<WlrToplevels> create(WaylandConnection &connection);
    ~WlrToplevels() override;

    bool activate(std::uint32_t id) override;

private:
    struct Handle;

    WlrToplevels(WaylandConnection &connection, zwlr_foreign_toplevel_manager_v1 *manager);
    static void announce(void *data, zwlr_foreign_toplevel_manager_v1 *,
                         zwlr_foreign_toplevel_handle_v1 *handle);
    static void finished(void *data, zwlr_foreign_toplevel_manager_v1 *);

    WaylandConnection &m_connection;
    zwlr_foreign_toplevel_manager_v1 *m_manager = nullptr;
    QHash<std::uint32_t, Handle *> m_handles;
    std::uint32_t m_lastId = 0;
};

} // namespace gorvina
