#include "ReportingLogging.h"

namespace gorvina {

// Apart from the analytics library's "gorvina.analytics": loading the library is the platform's job.
Q_LOGGING_CATEGORY(lcRumLoader, "gorvina.platform.reporting", QtWarningMsg)

} // namespace gorvina
