#pragma once

#include "RumEntryPoints.h"

#include <QStringList>

namespace gorvina {

// Takes the place of the reporting library when it is not installed: accepts every call, sends
// nothing. It remembers the calls, one line each ("init", "set_app_id <value>",
// "custom_event_new feature_usage json_format_completed", ...), and logs them at info level in the
// "gorvina.analytics.rum" category, so what the program asked of the library can be seen.
class RumStandIn
{
public:
    RumStandIn() = delete;

    static const RumEntryPoints &entryPoints();

    static QStringList calls();
    static void clearCalls();
    // What init and close answer from now on (0, success, until changed).
    static void setResults(int init, int close);
};

} // namespace gorvina
