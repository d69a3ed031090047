#pragma once

#include "CaptureMarkRenderer.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QRectF>
#include <QSizeF>

#include <functional>
#include <optional>

class QPainter;

namespace gorvina {

// The selected part of the frozen screen at full pixel resolution, with the marks drawn over it,
// and where it lies on the canvas (snapped to whole image pixels).
struct RenderedSelection
{
    QImage image;
    QRectF rect;
};

// `drawMarks` paints in canvas points; it is left out when there is nothing to draw, and the cut
// pixels are then returned exactly as they were grabbed.
std::optional<RenderedSelection> renderSelection(const QImage &screenshot, const QRectF &selection,
                                                 const QSizeF &viewSize,
                                                 const std::function<void(QPainter &)> &drawMarks);

// The drawing of an export, holding copies of what it reads so it can run on any thread. The
// mosaic's picture is made here, once, when a mark shows it, so the copy handed over holds the
// finished picture and nothing is computed on two threads.
std::function<std::optional<RenderedSelection>()>
selectionRenderer(const QImage &screenshot, const QRectF &selection, const QSizeF &viewSize,
                  const CaptureMarks &marks, CaptureMosaic &mosaic);

// PNG bytes of the image, or empty when it cannot be encoded. Runs on any thread.
QByteArray encodePng(const QImage &image);

// The PNG as the clipboard's only content; false when the clipboard refused it.
bool copyPngToClipboard(const QByteArray &png);

// Writes the PNG to the file, replacing it only once every byte is written; why that failed, or
// none when it worked.
std::optional<QString> savePng(const QString &path, const QByteArray &png);

// "Screenshot 2024-05-01 14.03.09.png": the name offered for saving and for dragging out.
QString screenshotName(const QDateTime &time = QDateTime::currentDateTime());

} // namespace gorvina
