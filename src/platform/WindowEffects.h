#pragma once

#include <QRegion>

class QWindow;

namespace gorvina::WindowEffects {

// True when a compositing manager owns the _NET_WM_CM_S<screen> selection of the default screen,
// that is when translucent windows actually show what is behind them.
bool compositorActive();
// Asks the compositor (KWin, picom) to blur what lies behind `region` of the window, or stops it.
// Does nothing without an X11 connection or before the window has a native handle.
void setBlurBehind(QWindow *window, bool enabled, const QRegion &region);
// Puts the window on every workspace (_NET_WM_DESKTOP 0xFFFFFFFF), before and after it is mapped.
void setOnAllWorkspaces(QWindow *window);

} // namespace gorvina::WindowEffects
