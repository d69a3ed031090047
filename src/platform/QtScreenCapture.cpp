/*
 * Maps screen grabbing and the set-up of capture and pinned windows onto plain QScreen and QWindow
 * calls, keeping no state between them.
 */
#include "QtScreenCapture.h"

#include <QPixmap>
#include <QScreen>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace gorvina {

QImage QtScreenCapture::grabScreen(QScreen *screen, QString *error)
{
    // Window id 0 means the whole screen; a null screen gives a null image and so takes the same
    // error path.
    QImage image = screen ? screen->grabWindow(0).toImage() : QImage();
    if (image.isNull() && error)
        *error = u"The screen could not be read."_s;
    return image;
}

void QtScreenCapture::prepareCaptureWindow(QWindow *window)
{
    window->setFlags(window->flags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void QtScreenCapture::focusCaptureWindow(QWindow *window)
{
    window->requestActivate();
}

void QtScreenCapture::preparePinnedWindow(QWindow *window)
{
    window->setFlags(window->flags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
}

void QtScreenCapture::setClickThrough(QWindow *window, bool clickThrough)
{
    window->setFlag(Qt::WindowTransparentForInput, clickThrough);
}

} // namespace gorvina
