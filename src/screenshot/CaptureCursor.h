#pragma once

#include "CaptureAnnotator.h"
#include "CaptureMark.h"
#include "SelectionGesture.h"

#include <QPointF>

namespace gorvina {

// The pointer's shape at a point of the canvas, showing what a drag from there does: with the
// selection tool, the resize cursor of the edge or corner it grabs (kept while it is dragged);
// with the pointer tool, the move cursor over a mark it would pick and move; the cross elsewhere.
Qt::CursorShape captureCursor(CaptureTool tool, const SelectionGesture &gesture,
                              const CaptureAnnotator &annotator, const QPointF &point);

} // namespace gorvina
