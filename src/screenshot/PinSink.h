#pragma once

#include <QImage>
#include <QRectF>
#include <QSet>

#include <cstdint>

namespace gorvina {

// Where a capture sends a pinned result, and what it needs to know of the pinned windows: their
// window ids (they stay selectable in the next capture) and that a capture is shown over them.
class PinSink
{
public:
    virtual ~PinSink() = default;

    // A pinned window showing `image` at `globalRect` (global logical coordinates).
    virtual void show(const QImage &image, const QRectF &globalRect) = 0;
    virtual QSet<std::uint32_t> windowIds() const = 0;
    // While a capture is shown the pinned windows let clicks through to it.
    virtual void captureShown(bool shown) = 0;
    virtual void screensChanged() = 0;
};

} // namespace gorvina
