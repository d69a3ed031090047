#include "SelectionGesture.h"

#include "CaptureGeometry.h"

#include <QLineF>

#include <cmath>

namespace gorvina {

namespace {

// The pointer stops on the screen's last pixel, one point short of its right and bottom edges: a
// drag that reaches that pixel goes to the edge, so the whole screen can be selected.
qreal onCanvas(qreal v, qreal extent)
{
    return v >= extent - 1 ? extent : std::max(v, 0.0);
}

QPointF onCanvas(const QPointF &p, const QSizeF &size)
{
    return {onCanvas(p.x(), size.width()), onCanvas(p.y(), size.height())};
}

} // namespace

Qt::Edges SelectionGesture::edgesAt(const QPointF &p) const
{
    const QRectF s = m_selection;
    const qreal d = kEdgeGrabDistance;
    if (s.isEmpty() || !s.adjusted(-d, -d, d, d).contains(p))
        return {};
    // The nearer edge is grabbed; on a tie the right (bottom) one.
    Qt::Edges edges;
    const qreal left = std::abs(p.x() - s.left()), right = std::abs(p.x() - s.right());
    if (left < d || right < d)
        edges |= left < right ? Qt::LeftEdge : Qt::RightEdge;
    const qreal top = std::abs(p.y() - s.top()), bottom = std::abs(p.y() - s.bottom());
    if (top < d || bottom < d)
        edges |= top < bottom ? Qt::TopEdge : Qt::BottomEdge;
    return edges;
}

SelectionGesture::Press SelectionGesture::press(const QPointF &p, const QList<QRectF> &suggestions)
{
    m_clickedWindow = m_selection.isEmpty() ? windowSuggestionAt(suggestions, p) : std::nullopt;
    const QRectF s = m_selection;
    m_grabbed = edgesAt(p);
    if (m_grabbed) {
        // The edge opposite the grabbed one stays put.
        const qreal x = m_grabbed & Qt::LeftEdge ? s.right() : m_grabbed & Qt::RightEdge ? s.left() : p.x();
        const qreal y = m_grabbed & Qt::TopEdge ? s.bottom() : m_grabbed & Qt::BottomEdge ? s.top() : p.y();
        m_resizing = true;
        m_anchor = QPointF(x, y);
        m_resizeStart = s;
        return Press::Resize;
    }
    m_resizing = false;
    m_anchor = p;
    m_selection = QRectF();
    m_resizeStart = m_selection;
    return Press::NewSelection;
}

bool SelectionGesture::drag(const QPointF &position, const QSizeF &viewSize)
{
    if (!m_anchor)
        return false;
    const QPointF q = onCanvas(position, viewSize);
    if (m_clickedWindow) {
        if (QLineF(*m_anchor, q).length() < kWindowClickSlop)
            return false;
        m_clickedWindow.reset();
    }
    // A resize keeps the other edges where they are, even one lying on the last pixel.
    const QPointF a = m_resizing ? *m_anchor : onCanvas(*m_anchor, viewSize);
    QRectF r(QPointF(std::min(a.x(), q.x()), std::min(a.y(), q.y())),
             QPointF(std::max(a.x(), q.x()), std::max(a.y(), q.y())));
    if (m_resizing) {
        if (!(m_grabbed & (Qt::LeftEdge | Qt::RightEdge))) {
            r.setLeft(m_resizeStart.left());
            r.setWidth(m_resizeStart.width());
        }
        if (!(m_grabbed & (Qt::TopEdge | Qt::BottomEdge))) {
            r.setTop(m_resizeStart.top());
            r.setHeight(m_resizeStart.height());
        }
    }
    if (r == m_selection)
        return false;
    m_selection = r;
    return true;
}

void SelectionGesture::release()
{
    if (m_resizing && (m_selection.width() < kMinimumSide || m_selection.height() < kMinimumSide))
        m_selection = m_resizeStart;
    m_anchor.reset();
    if (m_clickedWindow) {
        m_selection = *m_clickedWindow;
        m_clickedWindow.reset();
    }
    m_resizing = false;
}

} // namespace gorvina
