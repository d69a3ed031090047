/*
 * Defines the launch's logging category, silent below warnings unless logging rules say otherwise.
 */
#include "LaunchLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcLaunch, "gorvina.app.launch", QtWarningMsg)

} // namespace gorvina
