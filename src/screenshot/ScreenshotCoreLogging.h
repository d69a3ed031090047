#pragma once

#include <QLoggingCategory>

namespace gorvina {

// A capture's result dragged out ("gorvina.capture.drag").
Q_DECLARE_LOGGING_CATEGORY(lcCaptureDrag)
// Text recognition of a selection ("gorvina.capture.recognition").
Q_DECLARE_LOGGING_CATEGORY(lcCaptureRecognition)

} // namespace gorvina
