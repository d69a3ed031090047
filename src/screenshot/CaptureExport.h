#pragma once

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

// PNG bytes of the image, or empty when it cannot be encoded. Runs on any thread.
QByteArray encodePng(const QImage &image);

// "Screenshot 2024-05-01 14.03.09.png": the name offered for saving and for dragging out.
QString screenshotName(const QDateTime &time = QDateTime::currentDateTime());

} // namespace gorvina
