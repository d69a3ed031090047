#pragma once

#include <QList>
#include <QRect>
#include <QSize>

namespace gorvina::PinnedScreenshotGeometry {

// The frame around the picture of a pinned screenshot.
inline constexpr int inset = 5;
inline constexpr QSize minimumSize{120, 40};
// The band along the window's edges that resizes instead of moving it.
inline constexpr int edgeBand = 4;

// The window for a selection: the picture covers the selection exactly and the frame lies around it;
// a window held at its minimum size grows to the right and downwards.
QRect windowRect(const QRect &selection);

// `frame` shrunk, keeping its proportions, until it fits `visibleFrame`, then pushed inside it.
QRect fittedFrame(const QRect &frame, const QRect &visibleFrame);

// The index of the visible frame that overlaps `frame` most (the earlier one on a tie); `primary`
// when none overlaps, or the first when there is no primary; -1 without screens.
int bestScreen(const QRect &frame, const QList<QRect> &visibleFrames, int primary);

// `start` resized by dragging its `edges` by `delta`, keeping the width to height ratio of `aspect`
// and at least the minimum size; the opposite edges stay where they are.
QRect resized(const QRect &start, Qt::Edges edges, const QPoint &delta, const QSize &aspect);

// The edges whose band contains `point` (window coordinates), none inside.
Qt::Edges edgesAt(const QPoint &point, const QSize &windowSize);

} // namespace gorvina::PinnedScreenshotGeometry
