/*
 * Hands out Qt's xcb connection and answers lookups on a connection the caller passes in: its root
 * window, and atoms by name. Atom lookups block for a server reply the first time and then come
 * from a cache.
 */
#include "X11Connection.h"

#include "XcbReply.h"

#include <QGuiApplication>
#include <QHash>

#include <xcb/xcb.h>

#include <utility>

namespace gorvina::X11Connection {

xcb_connection_t *shared()
{
    if (QGuiApplication::platformName() != u"xcb")
        return nullptr;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t rootWindow(xcb_connection_t *connection)
{
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // A setup that lists no screens gives XCB_WINDOW_NONE.
    return it.rem ? it.data->root : std::uint32_t(XCB_WINDOW_NONE);
}

std::uint32_t atom(xcb_connection_t *connection, const QByteArray &name)
{
    // Atoms live as long as the server; asking once per name spares a round trip per poll.
    static QHash<std::pair<xcb_connection_t *, QByteArray>, std::uint32_t> known;
    const auto key = std::make_pair(connection, name);
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    const auto reply = adopt(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.constData()),
        nullptr));
    // A failed lookup is not stored, so the next call for the same name asks the server again.
    if (!reply || reply->atom == XCB_ATOM_NONE)
        return 0;
    known.insert(key, reply->atom);
    return reply->atom;
}

} // namespace gorvina::X11Connection
