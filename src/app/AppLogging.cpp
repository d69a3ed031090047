#include "AppLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcApp, "gorvina.app", QtWarningMsg)
Q_LOGGING_CATEGORY(lcClipboard, "gorvina.clipboard", QtWarningMsg)
Q_LOGGING_CATEGORY(lcUpdate, "gorvina.app.update", QtWarningMsg)

} // namespace gorvina
