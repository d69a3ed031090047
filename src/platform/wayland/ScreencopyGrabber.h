#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <vector>

#include <chrono>
#include <cstdint>
#include <memory>

struct wl_output;
struct wl_registry;
struct wl_shm;
struct zwlr_screencopy_manager_v1;

namespace gorvina {

class WaylandConnection;

// Frozen pictures of outputs on wlroots compositors through screencopy: each output copied into
// shared memory at its full pixel size, the cursor left out. The outputs are followed on a registry
// of its own, so every output is known by the name and position Qt shows for its screen.
class ScreencopyGrabber
{
public:
    // Null when the compositor offers no screencopy of version 3 or no shared memory.
    static std::unique_ptr<ScreencopyGrabber> create(WaylandConnection &connection);
    ~ScreencopyGrabber();
    ScreencopyGrabber(const ScreencopyGrabber &) = delete;
    ScreencopyGrabber &operator=(const ScreencopyGrabber &) = delete;

    // The picture of the output Qt calls `name` (or, for a compositor that names no output, the one
    // whose top-left corner is `position`); a null image and a readable reason otherwise.
    QImage grab(const QString &name, QPoint position, QString *error);

    struct Output
    {
        std::uint32_t globalName = 0;
        wl_output *output = nullptr;
        QString name;
        QPoint position;
    };

    // The registry's events, for this grabber's listener.
    static void announceGlobalFor(void *data, wl_registry *registry, std::uint32_t name,
                                  const char *interface, std::uint32_t version);
    static void withdrawGlobalFor(void *data, wl_registry *registry, std::uint32_t name);

private:
    ScreencopyGrabber(WaylandConnection &connection, zwlr_screencopy_manager_v1 *manager, wl_shm *shm);
    wl_output *outputFor(const QString &name, QPoint position) const;

    WaylandConnection &m_connection;
    zwlr_screencopy_manager_v1 *m_manager = nullptr;
    wl_shm *m_shm = nullptr;
    wl_registry *m_registry = nullptr;
    std::vector<std::unique_ptr<Output>> m_outputs;
};

} // namespace gorvina
