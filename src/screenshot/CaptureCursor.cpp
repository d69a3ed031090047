/*
 * Chooses the mouse cursor for a canvas point from the active tool, the selection gesture and the
 * marks.
 */
#include "CaptureCursor.h"

#include "CaptureMarkGeometry.h"

namespace gorvina {

namespace {

Qt::CursorShape resizeCursor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        // Top left and bottom right share the falling diagonal; the other two corners take the
        // rising one.
        const bool falling =
            edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    if (horizontal)
        return Qt::SizeHorCursor;
    // With no edge at all the cross remains.
    return vertical ? Qt::SizeVerCursor : Qt::CrossCursor;
}

} // namespace

Qt::CursorShape captureCursor(CaptureTool tool, const SelectionGesture &gesture,
                              const CaptureAnnotator &annotator, const QPointF &point)
{
    if (tool == CaptureTool::select)
        return resizeCursor(gesture.inProgress() ? gesture.grabbedEdges() : gesture.edgesAt(point));
    if (tool != CaptureTool::pointer)
        return Qt::CrossCursor;
    const bool onMark = gesture.selection().contains(point) && topmostMark(annotator.marks(), point);
    // A mark being moved keeps the move cursor even when the point leaves the mark or the
    // selection.
    return annotator.movingMark() || onMark ? Qt::SizeAllCursor : Qt::CrossCursor;
}

} // namespace gorvina
