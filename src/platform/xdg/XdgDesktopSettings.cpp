/*
 * Answers whether KDE animations are set to instant, reading the file afresh on each call.
 */
#include "XdgDesktopSettings.h"

#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace gorvina {

bool XdgDesktopSettings::reduceMotion() const
{
    const QString kdeglobals = QStandardPaths::locate(QStandardPaths::GenericConfigLocation, u"kdeglobals"_s);
    if (kdeglobals.isEmpty())
        return false;
    const QSettings settings(kdeglobals, QSettings::IniFormat);
    bool ok = false;
    // KDE's "Animation speed: Instant" is a duration factor of 0.
    const double factor = settings.value(u"KDE/AnimationDurationFactor"_s).toDouble(&ok);
    // A missing or non-numeric value also converts to 0.0, so only ok tells it from a real zero.
    return ok && factor == 0.0;
}

} // namespace gorvina
