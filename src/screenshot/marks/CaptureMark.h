#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

namespace gorvina {

// The canvas tools; the raw values are what the toolbar and key bindings speak.
enum class CaptureTool : int {
    select = 0,
    arrow = 1,
    rectangle = 2,
    ellipse = 3,
    pen = 4,
    mosaic = 5,
    redact = 6,
    text = 7,
    ocr = 8,
    pointer = 9,
    polyline = 10,
};

enum class CaptureLineStyle : int { solid = 0, dashed = 1 };
enum class CaptureArrowShape : int { uniform = 0, tapered = 1 };

// One annotation as a plain value: everything drawn for it is derived from these fields, so undo
// snapshots are simply copies of the list.
struct CaptureMark
{
    CaptureTool tool = CaptureTool::arrow;
    QPointF start;
    QPointF end;
    QColor color;
    qreal width = 3;
    QList<QPointF> points;
    QString text;
    qreal textWidth = 0;
    CaptureLineStyle lineStyle = CaptureLineStyle::solid;
    CaptureArrowShape arrowShape = CaptureArrowShape::tapered;

    friend bool operator==(const CaptureMark &, const CaptureMark &) = default;
};

using CaptureMarks = QList<CaptureMark>;

} // namespace gorvina
