#pragma once

#include <QRegion>

#include <functional>

class QWindow;

namespace gorvina {

// What the panels ask of the window manager and compositor beyond Qt's window flags. Requests are
// hints: where they cannot be made they do nothing and the panel still works, only plainer.
class WindowEffectsService
{
public:
    virtual ~WindowEffectsService() = default;

    // Translucent windows actually show what is behind them; otherwise panels are drawn opaque.
    virtual bool compositorActive() = 0;
    // Blurs what lies behind `region` (logical coordinates of the window), or stops doing so.
    virtual void setBlurBehind(QWindow *window, bool enabled, const QRegion &region) = 0;
    // Keeps the window on every workspace, so the panel opens wherever the user is.
    virtual void setOnAllWorkspaces(QWindow *window) = 0;
    // From now on calls `changed` each time a compositing manager starts or stops; the front hands in
    // the announcement on CompositorWatch, which lives above the backends. Does nothing where that
    // cannot be watched.
    virtual void watchCompositor(std::function<void()> changed) = 0;
};

} // namespace gorvina
