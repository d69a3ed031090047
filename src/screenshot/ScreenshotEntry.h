#pragma once

#include <functional>

namespace gorvina {

// The two ways into the screenshot tool from the rest of the application.
// Starts a capture (or brings a shown one forward), reporting usage events by name.
void GorvinaStartScreenshot();
// True while a capture is being prepared, saved or shown: other panels stay shut meanwhile.
bool GorvinaScreenshotIsActive();
// Where GorvinaStartScreenshot sends the names of usage events; set once by the application.
void GorvinaSetScreenshotUsageReporter(std::function<void(const char *event)> reporter);

} // namespace gorvina
