/*
 * Defines two logging categories that stay silent below warnings by default.
 */
#include "ScreenshotCoreLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcCaptureDrag, "gorvina.capture.drag", QtWarningMsg)
Q_LOGGING_CATEGORY(lcCaptureRecognition, "gorvina.capture.recognition", QtWarningMsg)

} // namespace gorvina
