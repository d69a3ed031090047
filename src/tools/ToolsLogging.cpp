#include "ToolsLogging.h"

Q_LOGGING_CATEGORY(lcTools, "gorvina.tools", QtWarningMsg)
