#pragma once

#include <QString>

namespace gorvina {

// The one way the tools report a usage event ("json_format_opened", ...). Events are only logged
// for now; sending them to the event service and the reporting library comes with analytics.
void GVReportUsage(const QString &event);

} // namespace gorvina
