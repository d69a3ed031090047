/*
 * Holds the one definition of the logging category its header declares.
 */
#include "ClipboardLogging.h"

namespace gorvina {

Q_LOGGING_CATEGORY(lcClipboardCapture, "gorvina.clipboard.capture", QtWarningMsg)

} // namespace gorvina
