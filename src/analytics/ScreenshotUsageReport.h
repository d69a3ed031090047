#pragma once

namespace gorvina {

// How the screenshot module reports its usage events: `eventName` is the UTF-8 raw value of a usage
// code ("screenshot_started", ...); it becomes a feature event of the usage statistics.
void GorvinaReportScreenshotUsage(const char *eventName);

} // namespace gorvina
