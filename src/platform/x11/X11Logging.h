#pragma once

#include <QLoggingCategory>

// The logging categories of gorvina_platform_x11, defined once in X11Logging.cpp.
namespace gorvina {

Q_DECLARE_LOGGING_CATEGORY(lcHotKeys)
Q_DECLARE_LOGGING_CATEGORY(lcReaderFallback)

} // namespace gorvina
