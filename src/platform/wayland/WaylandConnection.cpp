/*
 * Keeps a private Wayland connection running alongside Qt's event loop. open() connects and makes
 * one roundtrip, so the table of globals is filled before a caller asks version(), bind() or
 * seat(). After that, events arrive in one of two ways: the socket notifier calls readEvents()
 * from the loop, or a caller blocks in waitFor(), which repeats pollOnce() until its condition or
 * deadline is met. Failed reads and dispatches end in noteBroken(), and the flag it sets makes
 * later calls give up early.
 */
#include "WaylandConnection.h"

#include "WaylandLogging.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <wayland-client.h>

#include <poll.h>

#include <algorithm>
#include <cerrno>

namespace gorvina {

namespace {

// How often a wait hands control to the caller's hook.
constexpr std::chrono::milliseconds kHookInterval{10};
// Seats before version 5 have no release request; later ones are not needed.
constexpr std::uint32_t kSeatVersion = 5;

} // namespace

std::unique_ptr<WaylandConnection> WaylandConnection::open()
{
    wl_display *display = wl_display_connect(nullptr);
    if (!display) {
        qCInfo(lcWayland, "no Wayland compositor answers");
        return nullptr;
    }
    std::unique_ptr<WaylandConnection> connection(new WaylandConnection(display));
    // The constructor has only queued the registry request. The compositor sends its globals
    // before it answers the roundtrip, so m_globals is filled once this returns.
    if (!connection->roundtrip())
        return nullptr;
    return connection;
}

WaylandConnection::WaylandConnection(wl_display *display) : m_display(display)
{
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &registryListener(), this);
    // Needs a Qt event loop in this thread to fire. Without one, events are dispatched only by
    // roundtrip() and the waiting methods.
    m_notifier = std::make_unique<QSocketNotifier>(wl_display_get_fd(m_display), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &WaylandConnection::readEvents);
    if (QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance()) {
        // Requests only collect in libwayland's buffer. Flushing just before the loop sleeps sends
        // them in one go, and without it a request could sit unsent while the loop waits for its
        // answer.
        m_flushBeforeSleep =
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &WaylandConnection::flush);
    }
}

WaylandConnection::~WaylandConnection()
{
    // The order matters: first the callbacks that use the display are stopped, then the proxies
    // are destroyed while their display still exists, then the queued release is flushed, and only
    // then is the socket closed.
    disconnect(m_flushBeforeSleep);
    m_notifier.reset();
    if (m_seat)
        wl_seat_release(m_seat);
    if (m_registry)
        wl_registry_destroy(m_registry);
    wl_display_flush(m_display);
    wl_display_disconnect(m_display);
}

std::uint32_t WaylandConnection::version(const char *interface) const
{
    // An interface that is not in the table yields a default Global, whose version is 0.
    return m_globals.value(QByteArray(interface)).version;
}

void *WaylandConnection::bind(const wl_interface &interface, std::uint32_t maxVersion)
{
    const auto global = m_globals.constFind(QByteArray(interface.name));
    if (global == m_globals.cend() || m_broken)
        return nullptr;
    // Binding above the announced version is a protocol error that ends the connection, hence the
    // minimum: with a maximum of 5, an offered version 9 is bound as 5 and an offered 3 as 3.
    return wl_registry_bind(m_registry, global->name, &interface, std::min(global->version, maxVersion));
}

wl_seat *WaylandConnection::seat()
{
    if (!m_seat)
        m_seat = bind<wl_seat>(wl_seat_interface, kSeatVersion);
    return m_seat;
}

bool WaylandConnection::roundtrip()
{
    if (m_broken || wl_display_roundtrip(m_display) < 0) {
        noteBroken();
        return false;
    }
    return true;
}

void WaylandConnection::flush()
{
    // EAGAIN only means the socket's buffer is full. The rest stays queued for a later flush, so
    // the connection is not given up.
    if (!m_broken && wl_display_flush(m_display) < 0 && errno != EAGAIN)
        noteBroken();
}

bool WaylandConnection::isBroken() const
{
    return m_broken;
}

void WaylandConnection::readEvents()
{
    if (m_broken)
        return;
    // wl_display_prepare_read() refuses while events are still queued. The read is then skipped
    // and the queued events are dispatched below; unread data keeps the socket readable, so the
    // notifier fires again.
    if (wl_display_prepare_read(m_display) == 0 && wl_display_read_events(m_display) < 0) {
        noteBroken();
        return;
    }
    if (wl_display_dispatch_pending(m_display) < 0)
        noteBroken();
}

bool WaylandConnection::pollOnce(int fd, int timeoutMs)
{
    // Queued events must be dispatched before polling, or poll() could sleep on the socket while
    // the awaited event is already in memory. Success leaves a read announced, which must be ended
    // by either a read or a cancel below.
    while (wl_display_prepare_read(m_display) != 0) {
        if (wl_display_dispatch_pending(m_display) < 0) {
            noteBroken();
            return false;
        }
    }
    // The awaited answer may depend on a request that is still buffered, so it is sent before
    // sleeping.
    wl_display_flush(m_display);
    pollfd descriptors[2] = {{wl_display_get_fd(m_display), POLLIN, 0}, {fd, POLLIN, 0}};
    const int ready = ::poll(descriptors, fd >= 0 ? 2 : 1, timeoutMs);
    // POLLIN is tested before the error bits, so that data which arrived ahead of a hangup is
    // still read and dispatched.
    if (ready > 0 && (descriptors[0].revents & POLLIN)) {
        if (wl_display_read_events(m_display) < 0)
            noteBroken();
    } else {
        wl_display_cancel_read(m_display);
        if (ready > 0 && (descriptors[0].revents & (POLLERR | POLLHUP)))
            noteBroken();
    }
    if (!m_broken && wl_display_dispatch_pending(m_display) < 0)
        noteBroken();
    // A hangup counts as readable because the reader then gets the end of the data. After a
    // timeout revents is still 0 and the result is false.
    return fd >= 0 && (descriptors[1].revents & (POLLIN | POLLHUP | POLLERR));
}

bool WaylandConnection::waitUntilReadable(int fd, Clock::time_point deadline,
                                          const std::function<void()> &whileWaiting)
{
    bool readable = false;
    // The flag is both the condition and the place where waitFor() stores each poll's result, so
    // the wait ends after the first poll that finds `fd` readable.
    return waitFor(
        fd, [&readable] { return readable; }, &readable, deadline, whileWaiting);
}

bool WaylandConnection::dispatchUntil(const std::function<bool()> &done, Clock::time_point deadline,
                                      const std::function<void()> &whileWaiting)
{
    return waitFor(-1, done, nullptr, deadline, whileWaiting);
}

bool WaylandConnection::waitFor(int fd, const std::function<bool()> &done, bool *readable,
                                Clock::time_point deadline, const std::function<void()> &whileWaiting)
{
    Clock::time_point lastHook = Clock::now();
    // The condition is tested before the deadline, so one that already holds succeeds even when
    // the deadline has passed.
    while (!done()) {
        if (m_broken)
            return false;
        // The hook runs before the remaining time is computed, so the time it takes counts against
        // the deadline.
        if (whileWaiting && Clock::now() - lastHook >= kHookInterval) {
            whileWaiting();
            lastHook = Clock::now();
        }
        // Rounded up, so that the last 0.3 ms become a 1 ms poll instead of an early timeout.
        auto remaining = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
        if (remaining.count() <= 0)
            return false;
        if (whileWaiting)
            remaining = std::min(remaining, std::chrono::ceil<std::chrono::milliseconds>(kHookInterval));
        // One poll lasts at most a second, which also keeps the value within int. With 2500 ms
        // left and no hook the polls are 1000, 1000 and 500 ms; with a hook they last 10 ms at
        // most.
        const bool ready = pollOnce(fd, static_cast<int>(std::min<std::int64_t>(remaining.count(), 1000)));
        if (readable)
            *readable = ready;
    }
    return true;
}

void WaylandConnection::noteBroken()
{
    if (m_broken)
        return;
    // Set before the signal, so handlers already see isBroken() and a repeated call does not emit
    // again. The notifier is switched off because a closed socket stays readable and would wake
    // the loop without end.
    m_broken = true;
    m_notifier->setEnabled(false);
    qCWarning(lcWayland, "the Wayland compositor closed our connection (error %d)",
              wl_display_get_error(m_display));
    Q_EMIT broken();
}

void WaylandConnection::announceGlobal(void *data, wl_registry *, std::uint32_t name, const char *interface,
                                       std::uint32_t version)
{
    auto *self = static_cast<WaylandConnection *>(data);
    // The first of each interface is kept: a second seat or manager is not used.
    if (!self->m_globals.contains(QByteArray(interface)))
        self->m_globals.insert(QByteArray(interface), Global{name, version});
}

void WaylandConnection::withdrawGlobal(void *data, wl_registry *, std::uint32_t name)
{
    auto *self = static_cast<WaylandConnection *>(data);
    // The compositor withdraws a global by its number, not its interface, so the values are
    // searched. A number that was never stored, such as a second seat's, removes nothing.
    self->m_globals.removeIf([name](const auto &entry) { return entry.value().name == name; });
}

const wl_registry_listener &WaylandConnection::registryListener()
{
    // libwayland keeps the pointer to the listener instead of copying it, so the listener must
    // outlive the registry; hence the static.
    static const wl_registry_listener listener{&announceGlobal, &withdrawGlobal};
    return listener;
}

} // namespace gorvina
