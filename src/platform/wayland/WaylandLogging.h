#pragma once

#include <QLoggingCategory>

// The logging categories of gorvina_platform_wayland, defined once in WaylandLogging.cpp.
namespace gorvina {

Q_DECLARE_LOGGING_CATEGORY(lcWayland)

} // namespace gorvina
