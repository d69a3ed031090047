/*
 * Produces the picture of a selection and carries it to its destinations. renderSelection() cuts
 * the pixels and paints the marks, selectionRenderer() packs that work into a closure for another
 * thread, and encodePng() makes the bytes that the clipboard and file functions take.
 */
#include "CaptureExport.h"

#include "CaptureGeometry.h"
#include "Pasteboard.h"

#include <QBuffer>
#include <QImageWriter>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>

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

    // Annotated pictures are opaque sRGB, whatever format the screen came in. The marks are drawn
    // pixel for pixel, so both images are handled at ratio 1 and the result takes the screen's
    // ratio back: a frozen image of a scaled screen would otherwise be drawn at 1/ratio of its size.
    const qreal ratio = cropped.devicePixelRatio();
    cropped.setDevicePixelRatio(1);
    QImage canvas = cropped.convertToFormat(QImage::Format_RGB32);
    if (canvas.isNull())
        return std::nullopt;
    QPainter painter(&canvas);
    const qreal sx = screenshot.width() / viewSize.width();
    const qreal sy = screenshot.height() / viewSize.height();
    // Maps canvas points to pixels of the cut. With a 1000-point view of a 2000-pixel image sx is
    // 2, so for a cut starting at pixel 300 a mark at x = 200 lands at 200 × 2 − 300 = 100.
    painter.setTransform(QTransform(sx, 0, 0, sy, -cut->pixels.x(), -cut->pixels.y()));
    painter.setRenderHint(QPainter::Antialiasing);
    drawMarks(painter);
    // The painter has to let go of the canvas before its ratio is changed and it is copied into
    // the result.
    painter.end();
    canvas.setDevicePixelRatio(ratio);
    return RenderedSelection{canvas, cut->view};
}

std::function<std::optional<RenderedSelection>()>
selectionRenderer(const QImage &screenshot, const QRectF &selection, const QSizeF &viewSize,
                  const CaptureMarks &marks, CaptureMosaic &mosaic)
{
    const bool mosaicked = std::any_of(marks.cbegin(), marks.cend(), [](const CaptureMark &mark) {
        return mark.tool == CaptureTool::mosaic;
    });
    if (mosaicked)
        mosaic.image();
    // Without a mosaic mark the closure carries an empty picture, and the shared mosaic is not
    // made to compute one.
    CaptureMosaic cells = mosaicked ? mosaic : CaptureMosaic(QImage(), viewSize);
    return [screenshot, selection, viewSize, marks, cells = std::move(cells)]() mutable {
        std::function<void(QPainter &)> draw;
        // The references point at the closure's own copies, and `draw` lives only for this call.
        // With no marks it stays empty, which skips the conversion to RGB32.
        if (!marks.isEmpty())
            draw = [&marks, &cells](QPainter &painter) { drawMarks(painter, marks, cells); };
        return renderSelection(screenshot, selection, viewSize, draw);
    };
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // A failed write may have left some bytes in the buffer, so an empty array is returned in
    // place of `bytes`.
    if (!writer.write(image))
        return {};
    return bytes;
}

bool copyPngToClipboard(const QByteArray &png)
{
    auto *content = new QMimeData;
    content->setData(QString::fromLatin1(Pasteboard::PngType), png);
    return Pasteboard::general().write(content);
}

std::optional<QString> savePng(const QString &path, const QByteArray &png)
{
    QSaveFile file(path);
    // Leaving without a successful commit() makes QSaveFile discard its temporary file, so an
    // existing file at the path keeps its old content.
    if (file.open(QIODevice::WriteOnly) && file.write(png) == png.size() && file.commit())
        return std::nullopt;
    return file.errorString();
}

QString screenshotName(const QDateTime &time)
{
    // The C locale keeps the digits the same in every user language. The name resolves to one
    // second, so two captures within the same second share it.
    return u"Screenshot "_s + QLocale::c().toString(time, u"yyyy-MM-dd HH.mm.ss"_s) + u".png"_s;
}

} // namespace gorvina
