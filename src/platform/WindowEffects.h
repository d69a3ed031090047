#pragma once

#include <QObject>
#include <QRegion>

class QWindow;

// Window manager and compositor hints, asked of the platform's backend (see WindowEffectsService).
namespace gorvina::WindowEffects {

// True when a compositor shows what is behind translucent windows.
bool compositorActive();
// Asks the compositor to blur what lies behind `region` of the window, or stops it. Does nothing
// where no compositor can be asked or before the window has a native handle.
void setBlurBehind(QWindow *window, bool enabled, const QRegion &region);
// Puts the window on every workspace, before and after it is mapped.
void setOnAllWorkspaces(QWindow *window);
// Starts announcing compositor changes on CompositorWatch::shared().
void watchCompositor();

} // namespace gorvina::WindowEffects

namespace gorvina {

// Says when a compositing manager starts or stops, so translucent windows change their look at
// once rather than at their next redraw.
class CompositorWatch : public QObject
{
    Q_OBJECT
public:
    static CompositorWatch &shared();

Q_SIGNALS:
    void compositorChanged();
};

} // namespace gorvina
