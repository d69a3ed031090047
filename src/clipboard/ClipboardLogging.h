#pragma once

#include <QLoggingCategory>

namespace gorvina {

// The clipboard library's logging categories, quiet below warnings unless logging rules say so.
// "gorvina.clipboard.capture": what a copy did not become (a refused picture, a changed clipboard).
Q_DECLARE_LOGGING_CATEGORY(lcClipboardCapture)

} // namespace gorvina
