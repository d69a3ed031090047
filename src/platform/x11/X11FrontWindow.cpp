/*
 * Finds the active X window, describes the program behind it, and later tests or reactivates that
 * window from the stored description. A caller takes the id from activeWindow, passes it to
 * describe, and keeps the resulting RunningWindow for isRunning, isShown and activate. The queries
 * wait for server replies on Qt's connection, and a missing connection or failed reply becomes an
 * empty or false result. Window properties are read through one helper, and firstCardinal turns
 * single-value replies into a number.
 */
#include "X11FrontWindow.h"

#include "ProcessStartTime.h"
#include "X11Connection.h"
#include "XcbReply.h"

#include <QByteArrayList>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace gorvina {

namespace {

// The length is counted in 32-bit units whatever the property's format, so 256 units allow up to
// 1024 bytes. A failed request gives null, while an absent property or one of another type gives a
// reply with no value bytes.
XcbReply<xcb_get_property_reply_t> property(xcb_connection_t *c, std::uint32_t window, const QByteArray &name,
                                            std::uint32_t type, std::uint32_t units)
{
    const std::uint32_t atom = X11Connection::atom(c, name);
    return adopt(xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, type, 0, units), nullptr));
}

// Returns 0 for a failed, absent or wrongly sized property, which callers cannot tell from a
// stored 0. For activeWindow that is also XCB_WINDOW_NONE.
std::uint32_t firstCardinal(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) < 4)
        return 0;
    std::uint32_t value = 0;
    std::memcpy(&value, xcb_get_property_value(reply), sizeof value);
    return value;
}

// The X-Resource extension names the process of the client that created the window, which a
// sandboxed program cannot misreport the way it can fill in _NET_WM_PID.
qint64 processOfClient(xcb_connection_t *c, std::uint32_t window)
{
    const xcb_res_client_id_spec_t query{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    auto reply = adopt(xcb_res_query_client_ids_reply(c, xcb_res_query_client_ids(c, 1, &query), nullptr));
    if (!reply)
        return 0;
    for (auto it = xcb_res_query_client_ids_ids_iterator(reply.get()); it.rem;
         xcb_res_client_id_value_next(&it)) {
        // The length is in bytes, so a process id needs at least 4.
        const auto &[client, length] = *it.data;
        if ((client.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) && length >= 4)
            return *xcb_res_client_id_value_value(it.data);
    }
    return 0;
}

} // namespace

std::uint32_t X11FrontWindow::activeWindow()
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c)
        return XCB_WINDOW_NONE;
    return firstCardinal(
        property(c, X11Connection::rootWindow(c), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW, 1).get());
}

bool X11FrontWindow::unseenWindowInFront()
{
    // activeWindow also gives XCB_WINDOW_NONE when there is no connection, so the connection is
    // checked separately.
    return m_besideWaylandWindows && X11Connection::shared() && activeWindow() == XCB_WINDOW_NONE;
}

RunningWindow X11FrontWindow::describe(std::uint32_t window)
{
    RunningWindow front;
    front.window = window;
    xcb_connection_t *c = X11Connection::shared();
    if (!c || window == XCB_WINDOW_NONE)
        return front;
    front.processIdentifier = processOfClient(c, front.window);
    if (front.processIdentifier <= 0)
        front.processIdentifier =
            firstCardinal(property(c, front.window, "_NET_WM_PID", XCB_ATOM_CARDINAL, 1).get());
    // Stored so that isRunning can notice when the process identifier has been reused.
    front.processStartTime = processStartTime(front.processIdentifier);
    const auto wmClass = property(c, front.window, "WM_CLASS", XCB_ATOM_STRING, 256);
    if (wmClass && wmClass->format == 8) {
        const QByteArray raw(static_cast<const char *>(xcb_get_property_value(wmClass.get())),
                             xcb_get_property_value_length(wmClass.get()));
        // WM_CLASS holds two null-terminated strings: "xterm\0XTerm\0" splits into "xterm",
        // "XTerm" and an empty tail. value() gives an empty name when a part is absent.
        const QList<QByteArray> parts = raw.split('\0');
        front.instanceName = QString::fromLocal8Bit(parts.value(0));
        front.className = QString::fromLocal8Bit(parts.value(1));
    }
    return front;
}

bool X11FrontWindow::isOwnWindow(std::uint32_t window)
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c)
        return false;
    const xcb_setup_t *setup = xcb_get_setup(c);
    // Clearing the bits a client may choose leaves its base: with base 0x04600000 and mask
    // 0x001fffff, window 0x04600007 reduces to 0x04600000 and counts as our own.
    return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

bool X11FrontWindow::isRunning(const RunningWindow &window)
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c || window.window == XCB_WINDOW_NONE)
        return false;
    // The server answers with an error for a destroyed window, which leaves the reply null.
    auto attributes =
        adopt(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window.window), nullptr));
    if (!attributes)
        return false;
    // With no process known, the window's existence is the only evidence there is.
    if (window.processIdentifier <= 0)
        return true;
    // A process started later under the same identifier is not the one the window belonged to.
    if (window.processStartTime != 0 && processStartTime(window.processIdentifier) != window.processStartTime)
        return false;
    // Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs
    // to another user.
    return ::kill(static_cast<pid_t>(window.processIdentifier), 0) == 0 || errno == EPERM;
}

bool X11FrontWindow::isShown(const RunningWindow &window)
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c || window.window == XCB_WINDOW_NONE)
        return false;
    auto attributes =
        adopt(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window.window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return false;
    const auto state = property(c, window.window, "_NET_WM_STATE", XCB_ATOM_ATOM, 64);
    if (state && state->format == 32) {
        const std::uint32_t hidden = X11Connection::atom(c, "_NET_WM_STATE_HIDDEN");
        const auto *atoms = static_cast<const std::uint32_t *>(xcb_get_property_value(state.get()));
        // The value length is in bytes and each atom takes 4.
        const int count = xcb_get_property_value_length(state.get()) / 4;
        if (std::find(atoms, atoms + count, hidden) != atoms + count)
            return false;
    }
    // Without desktops (or without the property) every window is on the one in view.
    constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
    const auto desktop = property(c, window.window, "_NET_WM_DESKTOP", XCB_ATOM_CARDINAL, 1);
    const auto current =
        property(c, X11Connection::rootWindow(c), "_NET_CURRENT_DESKTOP", XCB_ATOM_CARDINAL, 1);
    // The lengths are checked here because firstCardinal would turn a missing property into 0,
    // which is also the number of the first desktop.
    if (!desktop || xcb_get_property_value_length(desktop.get()) < 4 || !current ||
        xcb_get_property_value_length(current.get()) < 4)
        return true;
    const std::uint32_t on = firstCardinal(desktop.get());
    return on == kAllDesktops || on == firstCardinal(current.get());
}

bool X11FrontWindow::activate(const RunningWindow &window)
{
    xcb_connection_t *c = X11Connection::shared();
    if (!c || window.window == XCB_WINDOW_NONE)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window.window;
    message.type = X11Connection::atom(c, "_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 2;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // The event goes to the root window with the substructure masks because a window manager
    // listens there for such requests. Returning true means the request was sent, not that the
    // window manager granted it.
    xcb_send_event(c, 0, X11Connection::rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
    return true;
}

} // namespace gorvina
