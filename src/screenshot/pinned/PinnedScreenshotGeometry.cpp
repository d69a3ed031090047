/*
 * Computes the rectangles of a pinned window: its first frame around a selection, the screen it
 * belongs to, the frame that fits there, and the outcome of dragging an edge. The functions keep
 * no state and return new values, so the caller applies the result. Far sides are worked out as
 * left plus width or top plus height, because QRect::right() and bottom() are one less than that.
 */
#include "PinnedScreenshotGeometry.h"

#include <algorithm>

namespace gorvina::PinnedScreenshotGeometry {

QRect windowRect(const QRect &selection)
{
    // The minimum applies to the whole window, frame included: a 20x10 selection gives 30x20,
    // which is raised to 120x40.
    const QSize size(std::max(selection.width() + 2 * inset, minimumSize.width()),
                     std::max(selection.height() + 2 * inset, minimumSize.height()));
    return QRect(selection.topLeft() - QPoint(inset, inset), size);
}

QRect fittedFrame(const QRect &frame, const QRect &visibleFrame)
{
    if (frame.width() <= 0 || frame.height() <= 0 || visibleFrame.isEmpty())
        return frame;
    // Whole pixels, rounded down, so a shrunk window never pokes out by one; the side that limits
    // takes the visible frame's length exactly.
    QSize size = frame.size();
    const qint64 w = frame.width(), h = frame.height(), vw = visibleFrame.width(), vh = visibleFrame.height();
    if (w > vw || h > vh) {
        // Compares vw / w with vh / h without dividing, in 64 bits so the products do not
        // overflow. For 2000x1000 in 1000x800, 1000000 <= 1600000, so the width limits and the
        // size is 1000x500.
        if (vw * h <= vh * w)
            size = QSize(int(vw), int(h * vw / w));
        else
            size = QSize(int(w * vh / h), int(vh));
    }
    const int x = std::max(visibleFrame.left(),
                           std::min(frame.left(), visibleFrame.left() + visibleFrame.width() - size.width()));
    const int y = std::max(visibleFrame.top(),
                           std::min(frame.top(), visibleFrame.top() + visibleFrame.height() - size.height()));
    return QRect(QPoint(x, y), size);
}

int bestScreen(const QRect &frame, const QList<QRect> &visibleFrames, int primary)
{
    if (visibleFrames.isEmpty())
        return -1;
    int best = -1;
    // Starting at 0 with a strict comparison leaves best at -1 when nothing overlaps.
    qint64 bestArea = 0;
    for (int i = 0; i < visibleFrames.size(); ++i) {
        const QRect overlap = frame.intersected(visibleFrames.at(i));
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            best = i;
            bestArea = area;
        }
    }
    if (best >= 0)
        return best;
    return primary >= 0 && primary < visibleFrames.size() ? primary : 0;
}

QRect resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &aspect)
{
    if (!edges || aspect.isEmpty())
        return start;
    const qreal ratio = qreal(aspect.width()) / aspect.height();
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    // Signs are flipped for the left and top edges, so a positive dx or dy means growth whichever
    // edge is dragged.
    const int dx = edges & Qt::LeftEdge ? -delta.x() : delta.x();
    const int dy = edges & Qt::TopEdge ? -delta.y() : delta.y();
    const qreal widthFromX = start.width() + dx;
    const qreal widthFromY = (start.height() + dy) * ratio;
    // A corner follows whichever direction asks for the larger window.
    qreal width = horizontal && vertical ? std::max(widthFromX, widthFromY)
                  : horizontal           ? widthFromX
                                         : widthFromY;
    // The last term is the width at which the height reaches its minimum. With a 4:1 aspect it is
    // 160, above 120, so the smallest window is 160x40.
    width = std::max({width, qreal(minimumSize.width()), minimumSize.height() * ratio});
    const QSize size(qRound(width), qRound(width / ratio));
    const int x = edges & Qt::LeftEdge ? start.left() + start.width() - size.width() : start.left();
    const int y = edges & Qt::TopEdge ? start.top() + start.height() - size.height() : start.top();
    return QRect(QPoint(x, y), size);
}

Qt::Edges edgesAt(const QPoint &point, const QSize &windowSize)
{
    Qt::Edges edges;
    // In a window 120 wide, x from 0 to 3 is left and from 116 to 119 is right.
    if (point.x() < edgeBand)
        edges |= Qt::LeftEdge;
    else if (point.x() >= windowSize.width() - edgeBand)
        edges |= Qt::RightEdge;
    if (point.y() < edgeBand)
        edges |= Qt::TopEdge;
    else if (point.y() >= windowSize.height() - edgeBand)
        edges |= Qt::BottomEdge;
    return edges;
}

} // namespace gorvina::PinnedScreenshotGeometry
