#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtCore/qnamespace.h>

#include <optional>

namespace gorvina {

// Drawing and resizing the selection with the mouse, or taking a suggested window with one click.
// A press near an edge (or corner) of the selection resizes it along that edge; a press anywhere
// else starts a new rectangle from the press point.
class SelectionGesture
{
public:
    static constexpr qreal kEdgeGrabDistance = 7;
    static constexpr qreal kWindowClickSlop = 4;
    static constexpr qreal kMinimumSide = 2;

    enum class Press { Resize, NewSelection };

    // The edges a press at `p` would grab (two at a corner); none away from them or without a
    // selection.
    Qt::Edges edgesAt(const QPointF &p) const;
    // The edges being dragged by a resize; none otherwise.
    Qt::Edges grabbedEdges() const { return m_resizing ? m_grabbed : Qt::Edges(); }

    // `p` is already clamped to the canvas. A new selection empties the current one (the caller
    // then discards everything drawn on it).
    Press press(const QPointF &p, const QList<QRectF> &suggestions);
    // Returns whether the selection changed.
    bool drag(const QPointF &position, const QSizeF &viewSize);
    void release();

    QRectF selection() const { return m_selection; }
    void setSelection(const QRectF &selection) { m_selection = selection; }
    bool inProgress() const { return m_anchor.has_value(); }
    bool resizing() const { return m_resizing; }
    std::optional<QPointF> anchor() const { return m_anchor; }
    std::optional<QRectF> clickedWindow() const { return m_clickedWindow; }

private:
    QRectF m_selection;
    std::optional<QPointF> m_anchor;
    bool m_resizing = false;
    QRectF m_resizeStart;
    Qt::Edges m_grabbed;
    std::optional<QRectF> m_clickedWindow;
};

} // namespace gorvina
