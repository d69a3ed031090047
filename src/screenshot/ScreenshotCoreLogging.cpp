#include "ScreenshotCoreLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcCaptureDrag, "gorvina.capture.drag", QtWarningMsg)

} // namespace gorvina
