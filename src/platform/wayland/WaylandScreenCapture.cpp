/*
 * Takes pictures of a screen through one of three sources, chosen once by source() and kept for
 * the object's life. grabScreen() checks the screen, asks for the source and passes the grab on,
 * then marks the picture with the screen's scale.
 */
#include "WaylandScreenCapture.h"

#include "KWinScreenCapture.h"
#include "Language.h"
#include "ScreencopyGrabber.h"
#include "WaylandConnection.h"
#include "WaylandLogging.h"

#include <QScreen>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace gorvina {

WaylandScreenCapture::WaylandScreenCapture(WaylandConnection *connection, ScreenCaptureService &fallback)
    : m_connection(connection), m_fallback(fallback)
{
}

WaylandScreenCapture::~WaylandScreenCapture() = default;

// Decided on the first capture rather than at start, so a program that never captures asks the
// compositor and the bus nothing.
WaylandScreenCapture::Source WaylandScreenCapture::source()
{
    if (m_source != Source::Undecided)
        return m_source;
    // The grabber is stored as part of the test, so Source::Screencopy implies that m_screencopy
    // is not null, and grabScreen() relies on that.
    if (m_connection && (m_screencopy = ScreencopyGrabber::create(*m_connection)))
        m_source = Source::Screencopy;
    else if (KWinScreenCapture::isOffered())
        m_source = Source::KWin;
    else
        m_source = Source::Fallback;
    qCInfo(lcWayland, "screen capture through %s",
           m_source == Source::Screencopy ? "screencopy"
           : m_source == Source::KWin     ? "KWin ScreenShot2"
                                          : "Qt");
    return m_source;
}

void WaylandScreenCapture::prepareCaptureWindow(QWindow *window)
{
    // The fallback goes first, so that full screen is the window state that remains, whatever the
    // fallback has set.
    m_fallback.prepareCaptureWindow(window);
    window->setWindowStates(Qt::WindowFullScreen);
}

QImage WaylandScreenCapture::grabScreen(QScreen *screen, QString *error)
{
    if (!screen) {
        if (error)
            *error = localized(u"The screen is no longer connected."_s, u"屏幕已断开连接。"_s);
        return {};
    }
    QImage image;
    switch (source()) {
    case Source::Screencopy:
        image = m_screencopy->grab(screen->name(), screen->geometry().topLeft(), error);
        break;
    case Source::KWin:
        image = KWinScreenCapture::grab(screen->name(), error);
        break;
    // source() does not return Undecided; the case is listed to keep the switch complete. The
    // fallback's picture is returned as it comes, with no scale set here.
    case Source::Undecided:
    case Source::Fallback:
        return m_fallback.grabScreen(screen, error);
    }
    // With a ratio of 2, a picture 3840 pixels wide is drawn 1920 units wide, matching the
    // screen's logical size.
    if (!image.isNull())
        image.setDevicePixelRatio(screen->devicePixelRatio());
    return image;
}

} // namespace gorvina
