/*
 * Cuts the selection out of a screenshot, draws the marks over it and turns the result into PNG
 * bytes and a file name. Selection and marks are in view coordinates while the picture is in
 * pixels, and renderSelection bridges the two.
 */
#include "CaptureExport.h"

#include "CaptureGeometry.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLocale>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace gorvina {

std::optional<RenderedSelection> renderSelection(const QImage &screenshot, const QRectF &selection,
                                                 const QSizeF &viewSize,
                                                 const std::function<void(QPainter &)> &drawMarks)
{
    const std::optional<PixelSelection> cut = pixelSelection(selection, screenshot.size(), viewSize);
    if (!cut)
        return std::nullopt;
    QImage cropped = screenshot.copy(cut->pixels);
    if (cropped.isNull())
        return std::nullopt;
    if (!drawMarks)
        return RenderedSelection{cropped, cut->view};

    // Annotated pictures are opaque sRGB, whatever format the screen came in.
    QImage canvas(cropped.size(), QImage::Format_RGB32);
    if (canvas.isNull())
        return std::nullopt;
    QPainter painter(&canvas);
    // Drawn before the transform is set, so the crop is copied pixel for pixel.
    painter.drawImage(0, 0, cropped);
    const qreal sx = screenshot.width() / viewSize.width();
    const qreal sy = screenshot.height() / viewSize.height();
    // Scales view units to screenshot pixels, then shifts by the crop's corner. With a scale of 2
    // and a crop starting at pixel 200, view x 150 lands at 150 * 2 - 200 = 100.
    painter.setTransform(QTransform(sx, 0, 0, sy, -cut->pixels.x(), -cut->pixels.y()));
    painter.setRenderHint(QPainter::Antialiasing);
    drawMarks(painter);
    painter.end();
    return RenderedSelection{canvas, cut->view};
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

QString screenshotName(const QDateTime &time)
{
    // The C locale keeps the digits the same for all users, and dots replace the colons that some
    // file systems reject.
    return u"Screenshot "_s + QLocale::c().toString(time, u"yyyy-MM-dd HH.mm.ss"_s) + u".png"_s;
}

} // namespace gorvina
