#pragma once

#include "CaptureMark.h"

#include <QImage>
#include <QSizeF>

class QPainter;

namespace gorvina {

// Mosaic marks show one averaged colour per block of this many points, on a grid anchored at the
// view's top-left corner, so neighbouring mosaic marks share one block pattern.
inline constexpr qreal captureMosaicCell = 12;

// The pixelated copy of a canvas's screenshot that mosaic marks show, made once on first use: one
// pixel per block, so about 1/144 of the view's area.
class CaptureMosaic
{
public:
    CaptureMosaic(QImage screenshot, QSizeF viewSize);

    // Null when the image cannot be made; that answer is kept, as a made image is.
    const QImage &image();
    QSizeF viewSize() const;

private:
    QImage m_screenshot;
    QSizeF m_viewSize;
    QImage m_image;
    bool m_computed = false;
};

// Renders marks, bottom first, in view coordinates through whatever transform the painter carries:
// the canvas paints at view scale, the export at the image's native pixels. Redactions come last, as
// opaque pixel-aligned fills, so they cover every other mark whatever their order in the list.
void drawMarks(QPainter &painter, const CaptureMarks &marks, CaptureMosaic &mosaic);

} // namespace gorvina
