#include "PlatformWidgetsLogging.h"

namespace gorvina {

// Info by default: running without a tray icon is worth one line in every log.
Q_LOGGING_CATEGORY(lcStatusItem, "gorvina.platform.tray", QtInfoMsg)

} // namespace gorvina
