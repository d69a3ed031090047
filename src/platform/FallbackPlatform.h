#pragma once

#include "Platform.h"

namespace gorvina {

// The session no backend serves (offscreen, minimal, Wayland for now): every question is answered
// with what is really available, which is nothing beyond Qt itself.
std::unique_ptr<Platform> createFallbackPlatform();

} // namespace gorvina
