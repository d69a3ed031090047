#pragma once

#include "ScreenCaptureService.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QSizeF>

#include <cstdint>
#include <optional>

namespace gorvina {

// Windows smaller than this are not worth offering as a one-click selection.
inline constexpr QSizeF kMinimumSuggestedWindow{40, 24};

// The frames of the windows a capture offers, front to back, in global logical coordinates: normal
// application windows that can be seen and are big enough, plus the pinned screenshots (which float
// above normal windows but are still worth capturing).
QList<QRect> visibleWindowFrames(const QList<OnScreenWindow> &windows, const QSet<std::uint32_t> &pinned);

// The window frames as they appear on one screen's canvas: clipped to the screen, measured from its
// top-left corner and scaled to the canvas size. A window spanning two screens appears on both.
QList<QRectF> windowSuggestions(const QList<QRect> &frames, const QRect &screenBounds,
                                const QSizeF &viewSize);

// The first suggestion under the point; the list is front to back, so the window in front wins.
std::optional<QRectF> windowSuggestionAt(const QList<QRectF> &suggestions, const QPointF &point);

// The selection cut from an image whose pixels do not match the canvas points one to one.
struct PixelSelection
{
    // Whole image pixels covering the selection, inside the image.
    QRect pixels;
    // The same pixels in canvas points: the selection snapped to the image's pixel grid.
    QRectF view;
};

// None while the selection is thinner than 2 points or lies outside the image.
std::optional<PixelSelection> pixelSelection(const QRectF &selection, const QSize &imageSize,
                                             const QSizeF &viewSize);

// The selection's size in image pixels as the size badge shows it ("1280 × 720 px").
QString selectionSizeText(const QRectF &selection, const QSize &imageSize, const QSizeF &viewSize);

// Where the toolbar goes: right-aligned with the selection, below it when it fits, above it
// otherwise, always at least 8 points inside the canvas.
QPointF toolbarOrigin(const QRectF &selection, const QSizeF &toolbarSize, const QSizeF &viewSize);

// A rounded label centred on a point, kept inside the canvas horizontally.
QRectF badgeRect(qreal textWidth, const QPointF &centre, qreal viewWidth);
// The centre of the size badge: above the selection when there is room, else below it.
QPointF sizeBadgeCentre(const QRectF &selection, qreal viewHeight);

} // namespace gorvina
