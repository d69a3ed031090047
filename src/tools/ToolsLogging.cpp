/*
 * Defines the tools logging category; info lines need a filter rule.
 */
#include "ToolsLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcTools, "gorvina.tools", QtWarningMsg)

} // namespace gorvina
