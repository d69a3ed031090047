/*
 * Defines two logging categories, silent below warnings unless logging rules enable more.
 */
#include "ScreenshotLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcScreenshot, "gorvina.capture", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCaptureView, "gorvina.capture.view", QtWarningMsg)

} // namespace gorvina
