#include "PlatformLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcPlatform, "gorvina.platform", QtWarningMsg)
Q_LOGGING_CATEGORY(lcPasteboard, "gorvina.platform.pasteboard", QtWarningMsg)
Q_LOGGING_CATEGORY(lcInstance, "gorvina.platform.instance", QtWarningMsg)

} // namespace gorvina
