#pragma once

#include <QString>

namespace gorvina {

// What the recognition row of the toolbar tells the user.
enum class CaptureTextStatus {
    recognizing,
    unableToRecognize,
    failed,
    found,
    noText,
    copied,
};

// The status text in the language of the current locale.
QString captureTextStatusText(CaptureTextStatus status);

// The title of the recognition row's copy button.
QString copyTextTitle();

} // namespace gorvina
