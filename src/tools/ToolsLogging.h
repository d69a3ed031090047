#pragma once

#include <QLoggingCategory>

namespace gorvina {

// The tools window's category, "gorvina.tools": every status line it shows, at info level, so a
// test driving the real program can follow a run from the outside.
Q_DECLARE_LOGGING_CATEGORY(lcTools)

} // namespace gorvina
