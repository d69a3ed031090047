#pragma once

#include <QLoggingCategory>

// The logging categories of gorvina_platform, defined once in PlatformLogging.cpp.
namespace gorvina {

Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcPasteboard)
Q_DECLARE_LOGGING_CATEGORY(lcInstance)

} // namespace gorvina
