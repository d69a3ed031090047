/*
 * Forwards the application's calls to the shared controller and turns usage events into names for
 * a plain callback.
 */
#include "ScreenshotEntry.h"

#include "ScreenshotController.h"
#include "ScreenshotUsage.h"

namespace gorvina {

namespace {

// Built on first use, so it can be set before other static objects exist.
std::function<void(const char *)> &usageReporter()
{
    static std::function<void(const char *)> reporter;
    return reporter;
}

} // namespace

void GorvinaSetScreenshotUsageReporter(std::function<void(const char *event)> reporter)
{
    usageReporter() = std::move(reporter);
}

void GorvinaStartScreenshot()
{
    ScreenshotUsage::report = [](ScreenshotUsage::Event event) {
        // Read anew for each event, so a reporter set later still takes effect. The name lives in
        // a temporary, so a reporter that keeps it must copy it.
        if (usageReporter())
            usageReporter()(ScreenshotUsage::eventName(event).toUtf8().constData());
    };
    ScreenshotController::shared().startCapture();
}

bool GorvinaScreenshotIsActive()
{
    return ScreenshotController::shared().isActive();
}

} // namespace gorvina
