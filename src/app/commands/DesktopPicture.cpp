/*
 * Lists the desktop's screens and paints them, or a single one, into one picture measured in
 * pixels. The list and the grab place a screen through the same helper and number it in the same
 * order, so a line of the list tells what a grab of that number covers. The screens come from
 * QGuiApplication, so an application object must exist first.
 */
#include "DesktopPicture.h"

#include "Language.h"
#include "Platform.h"
#include "ScreenCaptureService.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace gorvina::DesktopPicture {

namespace {

// Where the screen's pixels lie on the desktop: its place scaled by its own pixel ratio.
QRect pixelPlace(const QScreen *screen)
{
    const QRect geometry = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    return {(geometry.topLeft() * ratio), (geometry.size() * ratio)};
}

} // namespace

int screenCount()
{
    return static_cast<int>(QGuiApplication::screens().size());
}

QString screenList()
{
    QString out;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect place = pixelPlace(screens[i]);
        out += u"%1\t%2\t%3x%4+%5+%6\n"_s.arg(i)
                   .arg(screens[i]->name())
                   .arg(place.width())
                   .arg(place.height())
                   .arg(place.x())
                   .arg(place.y());
    }
    return out;
}

QImage grab(std::optional<int> screen, QString *error)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screen && *screen >= screens.size())
        return {};
    const QList<QScreen *> wanted = screen ? QList<QScreen *>{screens[*screen]} : screens;
    QRect desktop;
    for (const QScreen *each : wanted)
        desktop |= pixelPlace(each);
    if (desktop.isEmpty()) {
        *error = localized(u"there is no screen to capture"_s, u"没有可以截取的屏幕"_s);
        return {};
    }
    QImage picture(desktop.size(), QImage::Format_RGB32);
    // A new QImage holds arbitrary memory, and screens of unequal size leave gaps that no part
    // covers; those stay black.
    picture.fill(Qt::black);
    QPainter painter(&picture);
    for (QScreen *each : wanted) {
        QImage part = platform().screenCapture().grabScreen(each, error);
        if (part.isNull())
            return {};
        // With a ratio of 2 left on it, the painter would draw the part at half its pixel size.
        part.setDevicePixelRatio(1);
        // Offsets count from the union's corner, which can be negative: with screens at x 0 and x
        // -1280, the first is drawn at 1280.
        painter.drawImage(pixelPlace(each).topLeft() - desktop.topLeft(), part);
    }
    return picture;
}

} // namespace gorvina::DesktopPicture
