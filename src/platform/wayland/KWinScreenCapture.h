#pragma once

#include <QImage>
#include <QString>

namespace gorvina {

// Frozen pictures of screens from KWin's ScreenShot2 service over D-Bus: KWin writes the screen's
// pixels at their full size into a pipe we hand it. KWin serves only programs whose installed
// desktop entry declares the interface (X-KDE-DBUS-Restricted-Interfaces); others are refused.
class KWinScreenCapture
{
public:
    // Whether KWin's screenshot service is on the session bus.
    static bool isOffered();
    // The picture of the output KWin and Qt call `screenName`; a null image and a readable reason
    // (KWin's refusal included) otherwise.
    static QImage grab(const QString &screenName, QString *error);
};

} // namespace gorvina
