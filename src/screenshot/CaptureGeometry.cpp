/*
 * Maps between global logical window frames, the points of one screen's canvas, and image pixels,
 * and places the floating controls around a selection. Frames kept by the window filter are turned
 * into canvas rectangles per screen, then searched by point; each step preserves the front-to-back
 * order, because the search returns its first hit. The functions hold no state, so a result is
 * only good for the view and image sizes it was computed with.
 */
#include "CaptureGeometry.h"

#include <QRect>
#include <QSize>
#include <QString>

#include <cmath>

using namespace Qt::StringLiterals;

namespace gorvina {

namespace {

// Products like 0.1 × 30 land a hair beside the whole number they mean; rounding outward must not
// add a pixel for that.
constexpr qreal kPixelTolerance = 1e-6;

} // namespace

QList<QRect> visibleWindowFrames(const QList<OnScreenWindow> &windows, const QSet<std::uint32_t> &pinned)
{
    QList<QRect> frames;
    for (const OnScreenWindow &window : windows) {
        // Being pinned waives only the layer test; a pinned window must still pass the opacity and
        // size tests below.
        if (!window.normalLayer && !pinned.contains(window.id))
            continue;
        // A window whose opacity is unknown counts as visible.
        if (window.opacity && *window.opacity <= 0)
            continue;
        if (window.frame.width() < kMinimumSuggestedWindow.width() ||
            window.frame.height() < kMinimumSuggestedWindow.height())
            continue;
        frames.append(window.frame);
    }
    return frames;
}

QList<QRectF> windowSuggestions(const QList<QRect> &frames, const QRect &screenBounds, const QSizeF &viewSize)
{
    QList<QRectF> suggestions;
    if (screenBounds.isEmpty() || frames.isEmpty())
        return suggestions;
    const qreal sx = viewSize.width() / screenBounds.width();
    const qreal sy = viewSize.height() / screenBounds.height();
    for (const QRect &frame : frames) {
        // Clipping happens in global coordinates, before the screen's origin is subtracted. On a
        // screen starting at x = 1440, a frame from 1400 to 1500 keeps 1440 to 1500 and becomes 0
        // to 60 at scale 1.
        const QRect clipped = frame.intersected(screenBounds);
        if (clipped.isEmpty())
            continue;
        suggestions.append(QRectF((clipped.x() - screenBounds.x()) * sx,
                                  (clipped.y() - screenBounds.y()) * sy, clipped.width() * sx,
                                  clipped.height() * sy));
    }
    return suggestions;
}

std::optional<QRectF> windowSuggestionAt(const QList<QRectF> &suggestions, const QPointF &point)
{
    for (const QRectF &rect : suggestions) {
        // Half-open, so a point on the border between two windows belongs to one of them only.
        if (point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() &&
            point.y() < rect.bottom())
            return rect;
    }
    return std::nullopt;
}

std::optional<PixelSelection> pixelSelection(const QRectF &selection, const QSize &imageSize,
                                             const QSizeF &viewSize)
{
    if (selection.width() < 2 || selection.height() < 2 || imageSize.isEmpty() || viewSize.isEmpty())
        return std::nullopt;
    const qreal sx = imageSize.width() / viewSize.width();
    const qreal sy = imageSize.height() / viewSize.height();
    // Edges round outward so partly covered pixels are included. At scale 2 a selection from 10.2
    // to 20.6 gives 20.4 and 41.2, hence pixel edges 20 and 42.
    const auto down = [](qreal v) { return static_cast<int>(std::floor(v + kPixelTolerance)); };
    const auto up = [](qreal v) { return static_cast<int>(std::ceil(v - kPixelTolerance)); };
    const int left = down(selection.left() * sx);
    const int top = down(selection.top() * sy);
    const int right = up(selection.right() * sx);
    const int bottom = up(selection.bottom() * sy);
    // QRect's corner constructor includes the bottom-right point, hence the - 1: edges 20 and 42
    // give 22 pixels.
    const QRect pixels =
        QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).intersected(QRect({}, imageSize));
    if (pixels.isEmpty())
        return std::nullopt;
    return PixelSelection{
        pixels, QRectF(pixels.x() / sx, pixels.y() / sy, pixels.width() / sx, pixels.height() / sy)};
}

QString selectionSizeText(const QRectF &selection, const QSize &imageSize, const QSizeF &viewSize)
{
    const long width = std::lround(selection.width() * imageSize.width() / viewSize.width());
    const long height = std::lround(selection.height() * imageSize.height() / viewSize.height());
    return QString::number(width) + u" × "_s + QString::number(height) + u" px"_s;
}

QPointF toolbarOrigin(const QRectF &selection, const QSizeF &toolbarSize, const QSizeF &viewSize)
{
    constexpr qreal gap = 9;
    constexpr qreal margin = 8;
    const qreal w = toolbarSize.width();
    const qreal h = toolbarSize.height();
    const qreal below = selection.bottom() + gap;
    const qreal above = selection.top() - h - gap;
    // The 8-point margin counts in the fit test. With a view 900 high, a 40-point toolbar and a
    // selection ending at 860, 869 + 40 exceeds 892, so it goes above, but no higher than 8.
    const qreal y = below + h <= viewSize.height() - margin ? below : std::max(above, margin);
    // The outer max is applied last, so a toolbar wider than the canvas still starts at the left
    // margin.
    const qreal x = std::max(std::min(selection.right() - w, viewSize.width() - w - margin), margin);
    return {x, y};
}

QRectF badgeRect(qreal textWidth, const QPointF &centre, qreal viewWidth)
{
    constexpr qreal height = 26;
    constexpr qreal margin = 8;
    const qreal width = std::ceil(textWidth) + 24;
    const qreal left =
        std::min(std::max(viewWidth - width - margin, margin), std::max(centre.x() - width / 2, margin));
    return {left, centre.y() - height / 2, width, height};
}

QPointF sizeBadgeCentre(const QRectF &selection, qreal viewHeight)
{
    // The badge is 26 high, so a centre 19 above the selection leaves a 6-point gap, and a top of
    // 38 leaves 6 points above the badge.
    if (selection.top() >= 38)
        return {selection.center().x(), selection.top() - 19};
    return {selection.center().x(), std::min(selection.bottom() + 19, viewHeight - 17)};
}

} // namespace gorvina
