/*
 * Gives the three logging categories their single definition, with warnings as the default
 * threshold.
 */
#include "AnalyticsLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcAnalytics, "gorvina.analytics", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUsage, "gorvina.usage", QtWarningMsg)
Q_LOGGING_CATEGORY(lcRumStandIn, "gorvina.analytics.rum", QtWarningMsg)

} // namespace gorvina
