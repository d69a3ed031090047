#pragma once

#include <cstdint>

#include <QByteArray>

struct xcb_connection_t;

namespace gorvina::X11Connection {

// Qt's own connection when the program runs on the xcb platform with a live display, else null.
xcb_connection_t *shared();
// The root window of the default screen of `connection`.
std::uint32_t rootWindow(xcb_connection_t *connection);
// The atom of `name`, created when missing; 0 on failure.
std::uint32_t atom(xcb_connection_t *connection, const QByteArray &name);

} // namespace gorvina::X11Connection
