#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_registry_listener;
struct wl_seat;
class QSocketNotifier;

namespace gorvina {

// A private connection to the compositor, apart from Qt's: the protocols a clipboard manager needs
// are not Qt's, and a service that waits on another program (a clipboard read) must be able to
// dispatch this connection alone with a deadline. Events are otherwise dispatched from the GUI
// thread's event loop, and requests are flushed each time the loop is about to sleep.
// The registry is read once at start: which protocols exist decides what each service can do.
class WaylandConnection final : public QObject
{
    Q_OBJECT
public:
    using Clock = std::chrono::steady_clock;

    // Null when no compositor answers at WAYLAND_DISPLAY.
    static std::unique_ptr<WaylandConnection> open();
    ~WaylandConnection() override;

    wl_display *display() const { return m_display; }
    // The version the compositor offers of a global interface, 0 when it offers none.
    std::uint32_t version(const char *interface) const;
    // Binds the global (at most `maxVersion`); null when the compositor does not offer it.
    void *bind(const wl_interface &interface, std::uint32_t maxVersion);
    template <typename T> T *bind(const wl_interface &interface, std::uint32_t maxVersion)
    {
        return static_cast<T *>(bind(interface, maxVersion));
    }
    // The first seat, bound on first use; null when the compositor has none.
    wl_seat *seat();

    // Sends what is queued and waits until the compositor has answered all of it; false when the
    // connection broke.
    bool roundtrip();
    void flush();
    // Dispatches this connection's events until `fd` can be read (or is closed by its writer),
    // calling `whileWaiting` every few milliseconds; false at the deadline or when the connection
    // broke.
    bool waitUntilReadable(int fd, Clock::time_point deadline, const std::function<void()> &whileWaiting);
    // Dispatches this connection's events until `done` holds; false at the deadline.
    bool dispatchUntil(const std::function<bool()> &done, Clock::time_point deadline,
                       const std::function<void()> &whileWaiting);
    bool isBroken() const;

Q_SIGNALS:
    // The compositor closed the connection; every object bound on it is dead.
    void broken();

private:
    struct Global
    {
        std::uint32_t name = 0;
        std::uint32_t version = 0;
    };

    WaylandConnection(wl_display *display);
    void readEvents();
    // One poll of this connection and `fd` (-1 for none), reading and dispatching what arrived;
    // true when `fd` became readable.
    bool pollOnce(int fd, int timeoutMs);
    // Dispatches until `done` holds, polling `fd` too (-1 for none) and noting in `readable` whether
    // it became readable; false at the deadline or when the connection broke.
    bool waitFor(int fd, const std::function<bool()> &done, bool *readable, Clock::time_point deadline,
                 const std::function<void()> &whileWaiting);
    void noteBroken();
    static const wl_registry_listener &registryListener();
    static void announceGlobal(void *data, wl_registry *registry, std::uint32_t name, const char *interface,
                               std::uint32_t version);
    static void withdrawGlobal(void *data, wl_registry *registry, std::uint32_t name);

    wl_display *m_display = nullptr;
    wl_registry *m_registry = nullptr;
    wl_seat *m_seat = nullptr;
    QHash<QByteArray, Global> m_globals;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QMetaObject::Connection m_flushBeforeSleep;
    bool m_broken = false;
};

} // namespace gorvina
