#pragma once

#include "ScreenCaptureService.h"

#include <QList>

#include <cstdint>

struct xcb_connection_t;

namespace gorvina::X11WindowList {

// The viewable windows front to back with their outer frames in root pixels: the window manager's
// stacking list, or the root's children when no window manager keeps one. `leftOut` are skipped.
QList<OnScreenWindow> read(xcb_connection_t *connection, const QList<std::uint32_t> &leftOut);

} // namespace gorvina::X11WindowList
