/*
 * Answers whether translucency and motion should be reduced, from an override if one is set and
 * otherwise from the desktop at the moment of the call. Nothing read from the desktop is cached,
 * so displayOptionsChanged only tells listeners to ask again.
 */
#include "GVAccessibilityDisplay.h"

#include "DesktopSettingsService.h"
#include "Platform.h"
#include "WindowEffects.h"

namespace gorvina {

GVAccessibilityDisplay::GVAccessibilityDisplay()
{
    // A compositor starting or stopping turns translucency on or off for every open panel.
    connect(&CompositorWatch::shared(), &CompositorWatch::compositorChanged, this, [this] {
        // With an override set the answer doesn't depend on the compositor, so there is nothing to
        // announce.
        if (!m_reduceTransparency)
            Q_EMIT displayOptionsChanged();
    });
    WindowEffects::watchCompositor();
}

GVAccessibilityDisplay &GVAccessibilityDisplay::shared()
{
    static GVAccessibilityDisplay display;
    return display;
}

bool GVAccessibilityDisplay::reduceTransparency() const
{
    if (m_reduceTransparency)
        return *m_reduceTransparency;
    return !gorvina::WindowEffects::compositorActive();
}

bool GVAccessibilityDisplay::reduceMotion() const
{
    if (m_reduceMotion)
        return *m_reduceMotion;
    return gorvina::platform().desktopSettings().reduceMotion();
}

void GVAccessibilityDisplay::setReduceTransparency(std::optional<bool> value)
{
    // An empty value drops the override and returns to the compositor's state; false is an
    // override too and forces translucency on.
    m_reduceTransparency = value;
    Q_EMIT displayOptionsChanged();
}

void GVAccessibilityDisplay::setReduceMotion(std::optional<bool> value)
{
    m_reduceMotion = value;
    Q_EMIT displayOptionsChanged();
}

} // namespace gorvina
