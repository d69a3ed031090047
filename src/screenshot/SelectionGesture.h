#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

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
    bool m_resizeX = false;
    bool m_resizeY = false;
    std::optional<QRectF> m_clickedWindow;
};

} // namespace gorvina
