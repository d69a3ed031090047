/*
 * Keeps a live list of the desktop's windows from compositor events and can activate one of them.
 * The manager's listener calls announce() for each window, which creates a Window record with its
 * own listener. Each later event updates that record's state and copies it whole into the owner's
 * m_toplevels, while m_windows keeps the record itself for activate() and the destructor. The
 * records belong to this class and are freed either when their window is unmapped or when the list
 * is destroyed.
 */
#include "PlasmaToplevels.h"

#include "WaylandConnection.h"

#include "plasma-window-management-client-protocol.h"

#include <wayland-client.h>

namespace gorvina {

namespace {

constexpr std::uint32_t kManagementVersion = 12;

} // namespace

// One listed window: KWin's object and what is known of it so far.
struct PlasmaToplevels::Window
{
    PlasmaToplevels *owner = nullptr;
    org_kde_plasma_window *window = nullptr;
    WaylandToplevel state;

    // Inserting under an existing id replaces the older copy, so an entry reflects the events
    // handled so far.
    void publish() { owner->m_toplevels.insert(state.id, state); }

    static Window *of(void *data) { return static_cast<Window *>(data); }
    static void titleChanged(void *data, org_kde_plasma_window *, const char *title)
    {
        of(data)->state.title = QString::fromUtf8(title);
        of(data)->publish();
    }
    static void appIdChanged(void *data, org_kde_plasma_window *, const char *appId)
    {
        of(data)->state.appId = QString::fromUtf8(appId);
        of(data)->publish();
    }
    static void stateChanged(void *data, org_kde_plasma_window *, std::uint32_t flags)
    {
        // The flags carry the complete state, so a missing bit clears its field: losing the focus
        // arrives here as flags without ACTIVE.
        of(data)->state.activated = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
        of(data)->state.minimized = flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_MINIMIZED;
        of(data)->publish();
    }
    static void pidChanged(void *data, org_kde_plasma_window *, std::uint32_t pid)
    {
        of(data)->state.processIdentifier = pid;
        of(data)->publish();
    }
    // Both maps let go of the window before the record is freed, so no lookup can reach a dangling
    // pointer. Nothing may touch self after the delete.
    static void unmapped(void *data, org_kde_plasma_window *window)
    {
        Window *self = of(data);
        self->owner->m_toplevels.remove(self->state.id);
        self->owner->m_windows.remove(self->state.id);
        org_kde_plasma_window_destroy(window);
        delete self;
    }
    // The events nobody needs still get a handler, because libwayland aborts when an event arrives
    // for an empty listener slot.
    static void ignoreNumber(void *, org_kde_plasma_window *, std::int32_t) {}
    static void ignoreText(void *, org_kde_plasma_window *, const char *) {}
    static void ignore(void *, org_kde_plasma_window *) {}
    static void ignoreParent(void *, org_kde_plasma_window *, org_kde_plasma_window *) {}
    static void ignoreGeometry(void *, org_kde_plasma_window *, std::int32_t, std::int32_t, std::uint32_t,
                               std::uint32_t)
    {
    }
    static void ignoreMenu(void *, org_kde_plasma_window *, const char *, const char *) {}

    static const org_kde_plasma_window_listener listener;
};

// The slots are matched by position and must follow the protocol's order of events. Several
// handlers share a signature, so swapping two of them would compile and silently mix up, for
// example, title and app id.
const org_kde_plasma_window_listener PlasmaToplevels::Window::listener = {
    &Window::titleChanged,   &Window::appIdChanged, &Window::stateChanged, &Window::ignoreNumber,
    &Window::ignoreText,     &Window::unmapped,     &Window::ignore,       &Window::ignoreParent,
    &Window::ignoreGeometry, &Window::ignore,       &Window::pidChanged,   &Window::ignoreText,
    &Window::ignoreText,     &Window::ignoreMenu,   &Window::ignoreText,   &Window::ignoreText,
    &Window::ignoreText,
};

std::unique_ptr<PlasmaToplevels> PlasmaToplevels::create(WaylandConnection &connection)
{
    auto *manager = connection.bind<org_kde_plasma_window_management>(
        org_kde_plasma_window_management_interface, kManagementVersion);
    if (!manager)
        return nullptr;
    std::unique_ptr<PlasmaToplevels> toplevels(new PlasmaToplevels(connection, manager));
    // The first answer names the open windows, the second their state.
    connection.roundtrip();
    connection.roundtrip();
    return toplevels;
}

PlasmaToplevels::PlasmaToplevels(WaylandConnection &connection, org_kde_plasma_window_management *manager)
    : m_connection(connection), m_manager(manager)
{
    // Static because libwayland keeps the pointer rather than a copy. Only the second event, which
    // announces a window by number, is used.
    static const org_kde_plasma_window_management_listener listener{
        [](void *, org_kde_plasma_window_management *, std::uint32_t) {},
        &PlasmaToplevels::announce,
        [](void *, org_kde_plasma_window_management *, wl_array *) {},
        [](void *, org_kde_plasma_window_management *, const char *) {},
        [](void *, org_kde_plasma_window_management *, std::uint32_t, const char *) {},
    };
    // Must be in place before create() makes its round trips, or the announcements of windows
    // already open would be lost.
    org_kde_plasma_window_management_add_listener(m_manager, &listener, this);
}

PlasmaToplevels::~PlasmaToplevels()
{
    // as_const keeps the loop from detaching the container. The window objects are destroyed
    // before the manager they came from.
    for (Window *window : std::as_const(m_windows)) {
        org_kde_plasma_window_destroy(window->window);
        delete window;
    }
    org_kde_plasma_window_management_destroy(m_manager);
}

bool PlasmaToplevels::activate(std::uint32_t id)
{
    // An id whose window has closed since the caller saw the list gives null here and is reported
    // as false.
    Window *window = m_windows.value(id);
    if (!window)
        return false;
    // The first argument says which flags to change and the second their new values, so the
    // window's other states stay as they are. True means only that the request was sent; the
    // result comes back through stateChanged().
    org_kde_plasma_window_set_state(window->window, ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE,
                                    ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE);
    m_connection.flush();
    return true;
}

void PlasmaToplevels::announce(void *data, org_kde_plasma_window_management *manager, std::uint32_t kwinId)
{
    auto *self = static_cast<PlasmaToplevels *>(data);
    auto *window = new Window{self, org_kde_plasma_window_management_get_window(manager, kwinId), {}};
    // Windows are known by a counter of ours; KWin's number serves only to fetch the object.
    window->state.id = ++self->m_lastId;
    self->m_windows.insert(window->state.id, window);
    // Published before anything is known, so the entry has an empty title and app id until the
    // first events arrive.
    window->publish();
    // Added before this handler returns to the dispatch, so the new object's first events find
    // their listener.
    org_kde_plasma_window_add_listener(window->window, &Window::listener, window);
    // Asked from inside a dispatch: sent now, not only when the event loop next sleeps.
    self->m_connection.flush();
}

} // namespace gorvina
