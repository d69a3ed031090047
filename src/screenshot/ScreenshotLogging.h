#pragma once

#include <QLoggingCategory>

namespace gorvina {

// The capture as a whole: screens frozen, panels shown ("gorvina.capture").
Q_DECLARE_LOGGING_CATEGORY(lcScreenshot)
// The canvas of one screen ("gorvina.capture.view").
Q_DECLARE_LOGGING_CATEGORY(lcCaptureView)

} // namespace gorvina
