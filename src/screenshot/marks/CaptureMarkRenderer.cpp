#include "CaptureMarkRenderer.h"

#include "CaptureMarkGeometry.h"
#include "CaptureMarkText.h"

#include <QPainter>
#include <QPen>

#include <cmath>

namespace gorvina {

namespace {

// Above this many corners a solid stroke is drawn only where it crosses the painted area, so a long
// pen stroke costs little when a small area is repainted.
constexpr qsizetype partialStrokeCorners = 64;

// Rounding slack, so a device coordinate computed as 9.9999999 still counts as pixel 10.
constexpr qreal pixelSlack = 1e-6;

QRectF paintedArea(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    const QRectF deviceRect(0, 0, device->width(), device->height());
    QRectF area = painter.transform().inverted().mapRect(deviceRect);
    if (painter.hasClipping())
        area = area.intersected(painter.clipBoundingRect());
    return area;
}

QPen strokePen(const CaptureMark &mark)
{
    QPen pen(mark.color, mark.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    if (mark.lineStyle == CaptureLineStyle::dashed && mark.width > 0) {
        // A pen's dash pattern is counted in line widths.
        pen.setDashPattern({dashLength(mark.width) / mark.width, gapLength(mark.width) / mark.width});
        pen.setDashOffset(0);
    }
    return pen;
}

// The runs of a long solid stroke whose segments come near the painted area; elsewhere nothing of
// the stroke can show.
QPainterPath visibleRuns(const CaptureMark &mark, const QRectF &area)
{
    QList<QPointF> corners;
    corners.reserve(mark.points.size() + 2);
    corners.append(mark.start);
    corners.append(mark.points);
    corners.append(mark.end);
    const qreal reach = mark.width;
    QPainterPath path;
    bool running = false;
    for (qsizetype i = 1; i < corners.size(); ++i) {
        const QRectF segment =
            QRectF(corners.at(i - 1), corners.at(i)).normalized().adjusted(-reach, -reach, reach, reach);
        if (!segment.intersects(area)) {
            running = false;
            continue;
        }
        if (!running)
            path.moveTo(corners.at(i - 1));
        path.lineTo(corners.at(i));
        running = true;
    }
    return path;
}

void drawMosaic(QPainter &painter, const CaptureMark &mark, CaptureMosaic &mosaic, const QRectF &area)
{
    const QRectF rect = markRect(mark);
    painter.setClipRect(rect, Qt::IntersectClip);
    const QSizeF view = mosaic.viewSize();
    const QImage &image = mosaic.image();
    if (image.isNull()) {
        painter.fillRect(QRectF(QPointF(0, 0), view), Qt::black);
        return;
    }
    // The image spans the whole view; only the blocks under the mark and the painted area are drawn,
    // which gives the same pixels as drawing all of it under the clip.
    const qreal cellWidth = view.width() / image.width();
    const qreal cellHeight = view.height() / image.height();
    const QRectF wanted = rect.intersected(area);
    if (wanted.isEmpty())
        return;
    const int left = std::clamp(int(std::floor(wanted.left() / cellWidth)), 0, image.width() - 1);
    const int top = std::clamp(int(std::floor(wanted.top() / cellHeight)), 0, image.height() - 1);
    const int right = std::clamp(int(std::ceil(wanted.right() / cellWidth)), left + 1, image.width());
    const int bottom = std::clamp(int(std::ceil(wanted.bottom() / cellHeight)), top + 1, image.height());
    const QRect source(left, top, right - left, bottom - top);
    const QRectF target(left * cellWidth, top * cellHeight, source.width() * cellWidth,
                        source.height() * cellHeight);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(target, image, source);
}

void drawStroke(QPainter &painter, const CaptureMark &mark, const QRectF &area)
{
    painter.setPen(strokePen(mark));
    painter.setBrush(Qt::NoBrush);
    const bool longSolid = mark.lineStyle == CaptureLineStyle::solid &&
                           mark.points.size() > partialStrokeCorners &&
                           (mark.tool == CaptureTool::pen || mark.tool == CaptureTool::polyline);
    if (longSolid) {
        painter.drawPath(visibleRuns(mark, area));
        return;
    }
    if (mark.tool == CaptureTool::arrow && mark.lineStyle == CaptureLineStyle::dashed) {
        // The shaft is dashed, the head stays whole.
        painter.drawLine(mark.start, mark.end);
        QPen solid = painter.pen();
        solid.setStyle(Qt::SolidLine);
        painter.setPen(solid);
        painter.drawPath(arrowHead(mark));
        return;
    }
    painter.drawPath(outline(mark));
}

void drawMark(QPainter &painter, const CaptureMark &mark, CaptureMosaic &mosaic, const QRectF &area)
{
    switch (mark.tool) {
    case CaptureTool::mosaic:
        drawMosaic(painter, mark, mosaic, area);
        return;
    case CaptureTool::text:
        CaptureTextLayout(mark).draw(painter);
        return;
    default:
        break;
    }
    if (mark.tool == CaptureTool::arrow && mark.arrowShape == CaptureArrowShape::tapered) {
        painter.fillPath(taperedArrow(mark, mark.lineStyle == CaptureLineStyle::dashed), mark.color);
        return;
    }
    drawStroke(painter, mark, area);
}

void drawRedaction(QPainter &painter, const CaptureMark &mark)
{
    const QRectF rect = markRect(mark);
    if (rect.isEmpty())
        return;
    const QTransform transform = painter.transform();
    const QRectF device = transform.mapRect(rect).normalized();
    const QRect pixels(
        QPoint(int(std::floor(device.left() + pixelSlack)), int(std::floor(device.top() + pixelSlack))),
        QPoint(int(std::ceil(device.right() - pixelSlack)) - 1,
               int(std::ceil(device.bottom() - pixelSlack)) - 1));
    QColor color = mark.color;
    color.setAlphaF(1);
    painter.resetTransform();
    painter.fillRect(pixels, color);
    painter.setTransform(transform);
}

} // namespace

CaptureMosaic::CaptureMosaic(QImage screenshot, QSizeF viewSize)
    : m_screenshot(std::move(screenshot)), m_viewSize(viewSize)
{
}

const QImage &CaptureMosaic::image()
{
    if (m_computed)
        return m_image;
    m_computed = true;
    if (!m_screenshot.isNull() && m_viewSize.width() > 0 && m_viewSize.height() > 0) {
        const QSize size(std::max(1, int(std::ceil(m_viewSize.width() / captureMosaicCell))),
                         std::max(1, int(std::ceil(m_viewSize.height() / captureMosaicCell))));
        m_image = m_screenshot.convertToFormat(QImage::Format_RGB32)
                      .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    m_screenshot = QImage();
    return m_image;
}

QSizeF CaptureMosaic::viewSize() const
{
    return m_viewSize;
}

void drawMarks(QPainter &painter, const CaptureMarks &marks, CaptureMosaic &mosaic)
{
    const QRectF area = paintedArea(painter);
    if (area.isEmpty())
        return;
    // A partial repaint among many marks costs what the repainted area holds: a mark that cannot
    // reach it is passed over before any painter state is touched. The fringe covers its line width
    // and the anti-aliased pixels just outside its bounds.
    const QRectF reach = area.adjusted(-1, -1, 1, 1);
    for (const CaptureMark &mark : marks) {
        if (mark.tool == CaptureTool::redact)
            continue;
        const qreal fringe = mark.width + 2;
        if (!bounds(mark).adjusted(-fringe, -fringe, fringe, fringe).intersects(reach))
            continue;
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        drawMark(painter, mark, mosaic, area);
        painter.restore();
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const CaptureMark &mark : marks) {
        if (mark.tool == CaptureTool::redact)
            drawRedaction(painter, mark);
    }
    painter.restore();
}

} // namespace gorvina
