#pragma once

#include <QLoggingCategory>

namespace gorvina {

// The launch: claiming the channel and the history folder, handing a request to the running copy.
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)

} // namespace gorvina
