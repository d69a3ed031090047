/*
 * Keeps the window list of a wlroots compositor current from its events. The manager announces
 * each window, which gets an id and a Handle; the handle's events then gather in `pending`, and
 * "done" copies them into the list that find() and activeId() read. "closed" removes the window
 * from both tables and frees its Handle. The two tables share their ids, but m_handles knows a
 * window from its announcement and m_toplevels only from its first "done".
 */
#include "WlrToplevels.h"

#include "WaylandConnection.h"

#include "wlr-foreign-toplevel-management-unstable-v1-client-protocol.h"

#include <wayland-client.h>

#include <algorithm>
#include <span>

namespace gorvina {

namespace {

// Version 3 adds the parent event; nothing later is needed.
constexpr std::uint32_t kManagerVersion = 3;

} // namespace

// One listed window: the compositor's handle and the state gathered until its next "done".
struct WlrToplevels::Handle
{
    WlrToplevels *owner = nullptr;
    zwlr_foreign_toplevel_handle_v1 *handle = nullptr;
    // Kept between rounds and not reset after "done", because the compositor sends only what
    // changed: a new title alone must leave the app id and flags as they were.
    WaylandToplevel pending;

    static void title(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *text)
    {
        static_cast<Handle *>(data)->pending.title = QString::fromUtf8(text);
    }
    static void appId(void *data, zwlr_foreign_toplevel_handle_v1 *, const char *text)
    {
        static_cast<Handle *>(data)->pending.appId = QString::fromUtf8(text);
    }
    static void outputEnter(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}
    static void outputLeave(void *, zwlr_foreign_toplevel_handle_v1 *, wl_output *) {}
    static void state(void *data, zwlr_foreign_toplevel_handle_v1 *, wl_array *states)
    {
        auto *self = static_cast<Handle *>(data);
        // The array's size is in bytes, so 8 bytes hold two states.
        const std::span<const std::uint32_t> values(static_cast<const std::uint32_t *>(states->data),
                                                    states->size / sizeof(std::uint32_t));
        const auto has = [&values](std::uint32_t value) {
            return std::find(values.begin(), values.end(), value) != values.end();
        };
        // The event carries the full set of states, so one that is missing clears its flag.
        self->pending.activated = has(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED);
        self->pending.minimized = has(ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_MINIMIZED);
    }
    static void done(void *data, zwlr_foreign_toplevel_handle_v1 *)
    {
        auto *self = static_cast<Handle *>(data);
        // insert() replaces the entry under the same id, so readers see a whole set of changes at
        // once and never a half-updated window.
        self->owner->m_toplevels.insert(self->pending.id, self->pending);
    }
    static void closed(void *data, zwlr_foreign_toplevel_handle_v1 *handle)
    {
        auto *self = static_cast<Handle *>(data);
        // The id is read from `self`, so both tables must be cleared before the delete. A Handle
        // left in m_handles would be freed again by the destructor.
        self->owner->m_toplevels.remove(self->pending.id);
        self->owner->m_handles.remove(self->pending.id);
        zwlr_foreign_toplevel_handle_v1_destroy(handle);
        delete self;
    }
    static void parent(void *, zwlr_foreign_toplevel_handle_v1 *, zwlr_foreign_toplevel_handle_v1 *) {}

    static const zwlr_foreign_toplevel_handle_v1_listener listener;
};

// The entries are matched by position and must follow the protocol's event order. Events with
// nothing to record still have a function, since libwayland aborts on a null one.
const zwlr_foreign_toplevel_handle_v1_listener WlrToplevels::Handle::listener = {
    &Handle::title, &Handle::appId, &Handle::outputEnter, &Handle::outputLeave,
    &Handle::state, &Handle::done,  &Handle::closed,      &Handle::parent,
};

std::unique_ptr<WlrToplevels> WlrToplevels::create(WaylandConnection &connection)
{
    auto *manager = connection.bind<zwlr_foreign_toplevel_manager_v1>(
        zwlr_foreign_toplevel_manager_v1_interface, kManagerVersion);
    if (!manager)
        return nullptr;
    // The constructor adds the manager's listener, which has to happen before the roundtrip:
    // events that arrive with no listener set are dropped.
    std::unique_ptr<WlrToplevels> toplevels(new WlrToplevels(connection, manager));
    // The windows open now are announced in answer to the bind.
    connection.roundtrip();
    return toplevels;
}

WlrToplevels::WlrToplevels(WaylandConnection &connection, zwlr_foreign_toplevel_manager_v1 *manager)
    : m_connection(connection), m_manager(manager)
{
    // Static because libwayland keeps the pointer and does not copy the struct.
    static const zwlr_foreign_toplevel_manager_v1_listener listener{&WlrToplevels::announce,
                                                                    &WlrToplevels::finished};
    zwlr_foreign_toplevel_manager_v1_add_listener(m_manager, &listener, this);
}

WlrToplevels::~WlrToplevels()
{
    // Windows still open have had no "closed" event, so their handles are freed here. This needs
    // the connection to be still open.
    for (Handle *handle : std::as_const(m_handles)) {
        zwlr_foreign_toplevel_handle_v1_destroy(handle->handle);
        delete handle;
    }
    if (m_manager)
        zwlr_foreign_toplevel_manager_v1_destroy(m_manager);
}

bool WlrToplevels::activate(std::uint32_t id)
{
    // value() gives null for an unknown id, such as that of a window closed in the meantime.
    Handle *handle = m_handles.value(id);
    wl_seat *seat = m_connection.seat();
    if (!handle || !seat)
        return false;
    zwlr_foreign_toplevel_handle_v1_activate(handle->handle, seat);
    // Requests wait in a client-side buffer; flushing sends this one now. True means that the
    // request was made, not that the window is already in front.
    m_connection.flush();
    return true;
}

void WlrToplevels::announce(void *data, zwlr_foreign_toplevel_manager_v1 *,
                            zwlr_foreign_toplevel_handle_v1 *handle)
{
    auto *self = static_cast<WlrToplevels *>(data);
    auto *entry = new Handle{self, handle, {}};
    // Counting up before use makes the first id 1, which leaves 0 free to mean "none" in
    // activeId().
    entry->pending.id = ++self->m_lastId;
    self->m_handles.insert(entry->pending.id, entry);
    zwlr_foreign_toplevel_handle_v1_add_listener(handle, &Handle::listener, entry);
}

void WlrToplevels::finished(void *data, zwlr_foreign_toplevel_manager_v1 *manager)
{
    // The compositor stops listing windows; the manager is then only ours to free.
    auto *self = static_cast<WlrToplevels *>(data);
    zwlr_foreign_toplevel_manager_v1_destroy(manager);
    // Tells the destructor that the manager is already gone, so it is not destroyed twice.
    self->m_manager = nullptr;
}

} // namespace gorvina
