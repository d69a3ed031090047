#pragma once

#include <QLoggingCategory>

// The logging category of gorvina_platform_widgets, defined once in PlatformWidgetsLogging.cpp.
namespace gorvina {

Q_DECLARE_LOGGING_CATEGORY(lcStatusItem)

} // namespace gorvina
