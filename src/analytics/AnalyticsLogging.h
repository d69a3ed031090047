#pragma once

#include <QLoggingCategory>

namespace gorvina {

// The analytics library's logging categories, quiet below warnings unless logging rules say so.
// "gorvina.analytics": the reporting library and the event service failing.
Q_DECLARE_LOGGING_CATEGORY(lcAnalytics)
// "gorvina.usage": every accepted feature event, for reading a run's log.
Q_DECLARE_LOGGING_CATEGORY(lcUsage)
// "gorvina.analytics.rum": each call the stand-in for the reporting library receives.
Q_DECLARE_LOGGING_CATEGORY(lcRumStandIn)

} // namespace gorvina
