/*
 * Defines the logging categories, which by default let through warnings and above.
 */
#include "X11Logging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcHotKeys, "gorvina.platform.hotkeys", QtWarningMsg)
Q_LOGGING_CATEGORY(lcReaderFallback, "gorvina.platform.x11.reader", QtWarningMsg)

} // namespace gorvina
