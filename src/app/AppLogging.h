#pragma once

#include <QLoggingCategory>

namespace gorvina {

// The controller: requests it acts on, the clipboard panel opening.
Q_DECLARE_LOGGING_CATEGORY(lcApp)
// The clipboard controller: what is recorded and restored.
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)
// The update check.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

} // namespace gorvina
