#include "SettingsRootView.h"

#include <QEvent>

namespace gorvina {

SettingsRootView::SettingsRootView(QWidget *parent) : GVSurfaceView(parent)
{
    m_lastAppearance = GVEffectiveAppearance(this);
    connect(&GVAppearanceNotifier::shared(), &GVAppearanceNotifier::appearanceChanged, this,
            &SettingsRootView::checkAppearance);
}

void SettingsRootView::changeEvent(QEvent *event)
{
    GVSurfaceView::changeEvent(event);
    // The desktop's look is judged from the palette, so a palette change may be a change of look.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange ||
        event->type() == QEvent::ParentChange)
        checkAppearance();
}

void SettingsRootView::showEvent(QShowEvent *event)
{
    GVSurfaceView::showEvent(event);
    checkAppearance();
}

void SettingsRootView::checkAppearance()
{
    const GVAppearance appearance = GVEffectiveAppearance(this);
    if (m_lastAppearance == appearance)
        return;
    m_lastAppearance = appearance;
    update();
    if (appearanceChanged)
        appearanceChanged();
}

} // namespace gorvina
