#pragma once

#include "Platform.h"

namespace gorvina {

// The backend for Qt's xcb platform. Connects to nothing by itself: every call uses Qt's own
// connection, and the clipboard reader opens a private one.
std::unique_ptr<Platform> createX11Platform();

} // namespace gorvina
