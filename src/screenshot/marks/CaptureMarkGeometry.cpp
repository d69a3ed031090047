/*
 * Turns the plain fields of a mark into paths and rectangles, and answers hit tests from them.
 * Stroked marks go through outline, which gives the centre line of the stroke, while a tapered
 * arrow goes through taperedArrow, which gives a closed shape to fill. bounds and contains choose
 * by tool between these paths, the spanned rectangle and the text layout. topmostMark then applies
 * contains and two looser or stricter tests over the list, from its last entry to its first.
 */
#include "CaptureMarkGeometry.h"

#include "CaptureMarkText.h"

#include <QLineF>
#include <QPainterPathStroker>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace gorvina {

namespace {

bool isAreaTool(CaptureTool tool)
{
    return tool == CaptureTool::mosaic || tool == CaptureTool::redact;
}

bool isPolygonal(CaptureTool tool)
{
    return tool == CaptureTool::pen || tool == CaptureTool::polyline;
}

// Start, the interior points and end: the corners a pen stroke or polyline passes through.
QList<QPointF> corners(const CaptureMark &mark)
{
    QList<QPointF> result;
    result.reserve(mark.points.size() + 2);
    result.append(mark.start);
    result.append(mark.points);
    result.append(mark.end);
    return result;
}

qreal distanceToSegment(const QPointF &point, const QPointF &a, const QPointF &b)
{
    const QPointF ab = b - a;
    const qreal lengthSquared = QPointF::dotProduct(ab, ab);
    // t is the projection of point on the segment as a fraction of its length, clamped so that a
    // point past an end is measured to that end. From (0, 0) to (10, 0), the point (14, 3) gives
    // 1.4, clamped to 1, and so a distance of 5. A segment of no length would divide by zero; t
    // stays 0 and the distance is to a.
    const qreal t =
        lengthSquared > 0 ? std::clamp(QPointF::dotProduct(point - a, ab) / lengthSquared, 0.0, 1.0) : 0.0;
    const QPointF nearest = a + ab * t;
    return std::hypot(point.x() - nearest.x(), point.y() - nearest.y());
}

// Whether a point lies within a stroke of the given width along a path made of straight segments,
// with round caps and joins: the union of the segments' capsules, measured directly so that a pen
// stroke of many thousand points is hit-tested without building its stroke outline.
bool nearSegments(const QPainterPath &path, const QPointF &point, qreal strokeWidth)
{
    const qreal radius = strokeWidth / 2;
    QPointF previous;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element element = path.elementAt(i);
        const QPointF current(element.x, element.y);
        // A move begins a new subpath, so nothing is measured between it and the previous element;
        // only its own point is tested.
        if (element.isMoveTo()) {
            if (std::hypot(point.x() - current.x(), point.y() - current.y()) <= radius)
                return true;
        } else if (distanceToSegment(point, previous, current) <= radius) {
            return true;
        }
        previous = current;
    }
    return false;
}

bool strokeContains(const CaptureMark &mark, const QPainterPath &path, const QPointF &point,
                    qreal strokeWidth)
{
    // An ellipse is stored as curves, whose elements include control points that lie off the line,
    // so measuring between elements would be wrong. It alone gets a real stroke outline.
    if (mark.tool != CaptureTool::ellipse)
        return nearSegments(path, point, strokeWidth);
    QPainterPathStroker stroker;
    stroker.setWidth(strokeWidth);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    stroker.setMiterLimit(1);
    return stroker.createStroke(path).contains(point);
}

QRectF pointsBounds(const QList<QPointF> &points)
{
    // first() needs a non-empty list; corners meets this by adding start and end even when a mark
    // has no interior points.
    qreal left = points.first().x(), right = left, top = points.first().y(), bottom = top;
    for (const QPointF &point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The extent of a mark's outline, without its line width. A rectangle or ellipse spanned by one point
// has no outline, yet still sits at that point.
QRectF outlineExtent(const CaptureMark &mark, const QPainterPath &path)
{
    if (isPolygonal(mark.tool))
        return pointsBounds(corners(mark));
    if (mark.tool == CaptureTool::rectangle || mark.tool == CaptureTool::ellipse)
        return markRect(mark);
    return path.boundingRect();
}

QRectF textRect(const CaptureMark &mark)
{
    return QRectF(mark.start, CaptureTextLayout(mark).size());
}

} // namespace

// The minimum of 7 applies up to a width of about 2.7: width 2 gives 7, width 6 gives 15.6.
qreal dashLength(qreal width)
{
    return std::max(2.6 * width, 7.0);
}

qreal gapLength(qreal width)
{
    return std::max(2.2 * width, 5.0);
}

QRectF markRect(const CaptureMark &mark)
{
    return QRectF(mark.start, mark.end).normalized();
}

QPainterPath taperedArrow(const CaptureMark &mark, bool dashed)
{
    QPainterPath path;
    // The shaft pieces and the head are closed subpaths traced in the same direction, so winding
    // fill shows their union.
    path.setFillRule(Qt::WindingFill);
    const QPointF d = mark.end - mark.start;
    const qreal length = std::hypot(d.x(), d.y());
    // Leaves before the divisions by length below. Callers get an empty path for an arrow whose
    // ends coincide.
    if (length == 0)
        return path;
    const qreal w = mark.width;
    // The fixed sizes are capped by fractions of the length so a short arrow keeps its
    // proportions. At width 3 and length 100 the head is 16 long and 6 to each side, and the shaft
    // grows to 2.7 to each side. At length 20 the head is cut to 10, half the length, which also
    // keeps shaftEnd above zero for halfWidth.
    const qreal headLength = std::min(0.5 * length, 2 * w + 10);
    const qreal shaftEnd = length - headLength;
    const qreal headHalfWidth = std::min(0.33 * length, std::max(6.0, 1.8 * w));
    const qreal shaftHalfWidth = std::min(length / 8, 0.9 * w);
    const qreal tailHalfWidth = 0.18 * shaftHalfWidth;
    const QPointF normal = QPointF(d.y(), -d.x()) / length;
    const auto along = [&](qreal t) { return mark.start + d * (t / length); };
    const auto halfWidth = [&](qreal t) {
        return tailHalfWidth + (shaftHalfWidth - tailHalfWidth) * t / shaftEnd;
    };
    const auto addPiece = [&](qreal from, qreal to) {
        path.moveTo(along(from) + normal * halfWidth(from));
        path.lineTo(along(to) + normal * halfWidth(to));
        path.lineTo(along(to) - normal * halfWidth(to));
        path.lineTo(along(from) - normal * halfWidth(from));
        path.closeSubpath();
    };
    if (!dashed) {
        addPiece(0, shaftEnd);
    } else if (shaftEnd > 0) {
        // At width 3 a dash is 7.8 and the period 14.4, so a shaft of 84 gets six pieces, the last
        // from 72 to 79.8. Each piece takes its width from its place on the whole shaft, so the
        // taper runs on across the gaps.
        const qreal dash = dashLength(w);
        const qreal period = dash + gapLength(w);
        for (qreal p = 0; p < shaftEnd; p += period)
            addPiece(p, std::min(shaftEnd, p + dash));
    }
    path.moveTo(along(shaftEnd) + normal * headHalfWidth);
    path.lineTo(mark.end);
    path.lineTo(along(shaftEnd) - normal * headHalfWidth);
    path.closeSubpath();
    return path;
}

QPainterPath arrowHead(const CaptureMark &mark)
{
    const QPointF d = mark.end - mark.start;
    const qreal length = std::hypot(d.x(), d.y());
    const qreal angle = std::atan2(d.y(), d.x());
    // The cap keeps the head shorter than the shaft; with length 0 it is 0 and both strokes
    // collapse onto the end.
    const qreal head = std::min(0.6 * length, 2 * mark.width + 10);
    constexpr qreal spread = std::numbers::pi / 6;
    QPainterPath path;
    for (const qreal side : {angle - spread, angle + spread}) {
        path.moveTo(mark.end);
        path.lineTo(mark.end - head * QPointF(std::cos(side), std::sin(side)));
    }
    return path;
}

QPainterPath outline(const CaptureMark &mark)
{
    QPainterPath path;
    switch (mark.tool) {
    case CaptureTool::arrow:
        path.moveTo(mark.start);
        path.lineTo(mark.end);
        path.addPath(arrowHead(mark));
        break;
    case CaptureTool::rectangle:
        path.addRect(markRect(mark));
        break;
    case CaptureTool::ellipse:
        path.addEllipse(markRect(mark));
        break;
    case CaptureTool::pen:
    case CaptureTool::polyline: {
        path.moveTo(mark.start);
        for (const QPointF &point : mark.points)
            path.lineTo(point);
        path.lineTo(mark.end);
        break;
    }
    default:
        break;
    }
    return path;
}

QRectF bounds(const CaptureMark &mark)
{
    if (isAreaTool(mark.tool))
        return markRect(mark);
    if (mark.tool == CaptureTool::text)
        return textRect(mark);
    if (mark.tool == CaptureTool::arrow && mark.arrowShape == CaptureArrowShape::tapered) {
        // The undashed shape spans every dash, so the line style doesn't change the bounds.
        const QPainterPath shape = taperedArrow(mark, false);
        // An empty path reports a rectangle at the origin, which would misplace the mark; start is
        // used instead.
        return shape.isEmpty() ? QRectF(mark.start, QSizeF(0, 0)) : shape.boundingRect();
    }
    // Round caps and joins reach half the line width beyond the centre line.
    const qreal half = mark.width / 2;
    const QRectF covered =
        isPolygonal(mark.tool) ? pointsBounds(corners(mark)) : outlineExtent(mark, outline(mark));
    return covered.adjusted(-half, -half, half, half);
}

bool contains(const CaptureMark &mark, const QPointF &point)
{
    if (isAreaTool(mark.tool))
        return markRect(mark).adjusted(-4, -4, 4, 4).contains(point);
    if (mark.tool == CaptureTool::text)
        return textRect(mark).adjusted(-4, -4, 4, 4).contains(point);
    if (mark.tool == CaptureTool::arrow && mark.arrowShape == CaptureArrowShape::tapered) {
        const QPainterPath shape = taperedArrow(mark, false);
        // The second test accepts points up to 4 outside the edge, matching the margin of area and
        // text marks. A miss still goes on to the wider test along the centre line and open head.
        if (shape.contains(point) || nearSegments(shape, point, 8))
            return true;
    }
    // Thin lines get a band at least 12 wide to hit: width 3 gives 12, width 6 gives 14, so 7 to
    // each side.
    const qreal strokeWidth = std::max(12.0, mark.width + 8);
    const qreal half = strokeWidth / 2;
    const QPainterPath path = outline(mark);
    const QRectF covered = outlineExtent(mark, path);
    // A cheap rejection before walking thousands of segments or building an ellipse's stroke. It
    // uses the same half width, so it drops no point the exact test would accept.
    if (!covered.adjusted(-half, -half, half, half).contains(point))
        return false;
    return strokeContains(mark, path, point, strokeWidth);
}

CaptureMark moved(const CaptureMark &mark, const QPointF &delta)
{
    CaptureMark result = mark;
    result.start += delta;
    result.end += delta;
    for (QPointF &point : result.points)
        point += delta;
    return result;
}

std::optional<qsizetype> topmostMark(const CaptureMarks &marks, const QPointF &point, bool textOnly)
{
    const auto search = [&](auto &&hit) -> std::optional<qsizetype> {
        // The index is signed, so an empty list starts at -1 and the loop ends at once.
        for (qsizetype i = marks.size() - 1; i >= 0; --i) {
            if (hit(marks.at(i)))
                return i;
        }
        return std::nullopt;
    };
    if (textOnly)
        return search(
            [&](const CaptureMark &mark) { return mark.tool == CaptureTool::text && contains(mark, point); });
    // Redactions are painted over everything else, so they are tried first. This pass uses the
    // exact rectangle; the margin of 4 counts only in the next pass, where marks compete by list
    // order.
    if (const auto redaction = search([&](const CaptureMark &mark) {
            return mark.tool == CaptureTool::redact && markRect(mark).contains(point);
        }))
        return redaction;
    if (const auto hit = search([&](const CaptureMark &mark) { return contains(mark, point); }))
        return hit;
    // Interiors come last, so a small arrow inside a large rectangle can be picked even when the
    // rectangle lies above it.
    return search([&](const CaptureMark &mark) {
        if (mark.tool == CaptureTool::rectangle)
            return markRect(mark).contains(point);
        if (mark.tool == CaptureTool::ellipse)
            return outline(mark).contains(point);
        return false;
    });
}

std::optional<CaptureMark> polylineMark(const QList<QPointF> &points, const QColor &color, qreal width,
                                        CaptureLineStyle lineStyle)
{
    if (points.size() < 2)
        return std::nullopt;
    CaptureMark mark;
    mark.tool = CaptureTool::polyline;
    mark.start = points.first();
    mark.end = points.last();
    // The ends live in start and end, so only the points between them are stored: four clicks
    // leave two, two clicks leave none.
    mark.points = points.mid(1, points.size() - 2);
    mark.color = color;
    mark.width = width;
    mark.lineStyle = lineStyle;
    mark.arrowShape = CaptureArrowShape::uniform;
    return mark;
}

} // namespace gorvina
