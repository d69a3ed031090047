#pragma once

#include "WaylandToplevels.h"

#include <memory>

struct org_kde_plasma_window;
struct org_kde_plasma_window_management;

namespace gorvina {

class WaylandConnection;

// The top-level windows of KWin (org_kde_plasma_window_management): app id, title, process, active
// and minimised. KWin lists them only to a program whose installed desktop entry declares the
// interface. Version 12 is enough: windows are named by KWin's number, which later versions replace
// with a UUID carrying the same meaning.
class PlasmaToplevels final : public WaylandToplevels
{
public:
    // Null when KWin does not offer the interface to this program.
    static std::unique_ptr<PlasmaToplevels> create(WaylandConnection &connection);
    ~PlasmaToplevels() override;

    bool activate(std::uint32_t id) override;

private:
    struct Window;

    PlasmaToplevels(WaylandConnection &connection, org_kde_plasma_window_management *manager);
    static void announce(void *data, org_kde_plasma_window_management *, std::uint32_t kwinId);

    WaylandConnection &m_connection;
    org_kde_plasma_window_management *m_manager = nullptr;
    QHash<std::uint32_t, Window *> m_windows;
    std::uint32_t m_lastId = 0;
};

} // namespace gorvina
