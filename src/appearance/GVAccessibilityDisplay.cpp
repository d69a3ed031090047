#include "GVAccessibilityDisplay.h"

#include "WindowEffects.h"

#include <QSettings>
#include <QStandardPaths>

namespace gorvina {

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
    const QString kdeglobals =
        QStandardPaths::locate(QStandardPaths::GenericConfigLocation, QStringLiteral("kdeglobals"));
    if (kdeglobals.isEmpty())
        return false;
    const QSettings settings(kdeglobals, QSettings::IniFormat);
    bool ok = false;
    const double factor = settings.value(QStringLiteral("KDE/AnimationDurationFactor")).toDouble(&ok);
    return ok && factor == 0.0;
}

void GVAccessibilityDisplay::setReduceTransparency(std::optional<bool> value)
{
    m_reduceTransparency = value;
    Q_EMIT displayOptionsChanged();
}

void GVAccessibilityDisplay::setReduceMotion(std::optional<bool> value)
{
    m_reduceMotion = value;
    Q_EMIT displayOptionsChanged();
}

} // namespace gorvina
