/*
 * Defines the Wayland logging category, with messages below warning off by default.
 */
#include "WaylandLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcWayland, "gorvina.platform.wayland", QtWarningMsg)

} // namespace gorvina
