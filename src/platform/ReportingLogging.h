#pragma once

#include <QLoggingCategory>

// The logging category of gorvina_platform_reporting, defined once in ReportingLogging.cpp.
namespace gorvina {

Q_DECLARE_LOGGING_CATEGORY(lcRumLoader)

} // namespace gorvina
