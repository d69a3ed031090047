#pragma once

#include "Platform.h"

namespace gorvina {

// The backend for Qt's wayland platform. It opens a private connection to the compositor and serves
// what the compositor's protocols allow; every service the compositor offers no protocol for keeps
// the answer of `fallback`, which is honest about having nothing.
std::unique_ptr<Platform> createWaylandPlatform(std::unique_ptr<Platform> fallback);

} // namespace gorvina
