/*
 * Forwards window effect calls to the platform's service and turns its compositor callback into a
 * signal on one shared object.
 */
#include "WindowEffects.h"

#include "Platform.h"
#include "WindowEffectsService.h"

namespace gorvina::WindowEffects {

bool compositorActive()
{
    return platform().windowEffects().compositorActive();
}

void setBlurBehind(QWindow *window, bool enabled, const QRegion &region)
{
    platform().windowEffects().setBlurBehind(window, enabled, region);
}

void setOnAllWorkspaces(QWindow *window)
{
    platform().windowEffects().setOnAllWorkspaces(window);
}

void watchCompositor()
{
    platform().windowEffects().watchCompositor([] { Q_EMIT CompositorWatch::shared().compositorChanged(); });
}

} // namespace gorvina::WindowEffects

namespace gorvina {

CompositorWatch &CompositorWatch::shared()
{
    // Created on first use, then the same object for the emitter above and its listeners.
    static CompositorWatch watch;
    return watch;
}

} // namespace gorvina
