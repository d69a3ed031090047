#pragma once

#include "CaptureMark.h"

#include <QPainterPath>
#include <QRectF>

#include <optional>

namespace gorvina {

// Geometry of a mark, derived from the record alone each time: nothing is cached in a mark. All of it
// is in view points with y growing downward.

// The normalised rectangle spanned by start and end.
QRectF markRect(const CaptureMark &mark);

// The filled outline of a tapered arrow; dashed cuts the shaft into separate pieces.
QPainterPath taperedArrow(const CaptureMark &mark, bool dashed);

// The two strokes of an arrow's open head, 30 degrees either side of the shaft.
QPainterPath arrowHead(const CaptureMark &mark);

// The path a mark's stroke follows; empty for mosaic, redaction and text.
QPainterPath outline(const CaptureMark &mark);

// The rectangle a mark covers, stroke and text included.
QRectF bounds(const CaptureMark &mark);

bool contains(const CaptureMark &mark, const QPointF &point);

CaptureMark moved(const CaptureMark &mark, const QPointF &delta);

// The index of the topmost mark hit at a point. Without textOnly, a redaction under the point wins,
// then any mark hit by its own area, then the inside of an unfilled rectangle or ellipse.
std::optional<qsizetype> topmostMark(const CaptureMarks &marks, const QPointF &point, bool textOnly = false);

// The polyline through clicked points, or none for fewer than two.
std::optional<CaptureMark> polylineMark(const QList<QPointF> &points, const QColor &color, qreal width,
                                        CaptureLineStyle lineStyle);

// The dash and gap lengths of dashed strokes at a line width.
qreal dashLength(qreal width);
qreal gapLength(qreal width);

} // namespace gorvina
